app.mjs
import { something } from './lib.js';
const config = { type: 'equirectangular', panorama: 'img/360.jpg', hfov: 110 };
pannellum.viewer(document.getElementById('panorama'), { "panorama": "img/360.jpg", "title": 'x' + y });
