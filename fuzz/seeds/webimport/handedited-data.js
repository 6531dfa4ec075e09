data.js
var notes = { panel: "<b>Hall</b>" };
var APP_DATA = {
  "scenes": [
    {
      "id": "a", // the hall
      "name": 'Hall',
      "levels": [ { "tileSize": 8, "size": 8, "fallbackOnly": true }, { tileSize: 8, size: 8, }, ],
      "faceSize": 8,
      "initialViewParameters": { "yaw": .5, "pitch": -0.1, "fov": 1.2 },
      "linkHotspots": [ { "yaw": 1e-1, "pitch": 0, "rotation": 0, "target": "b", }, ],
      "infoHotspots": [ { "yaw": 0x1, "pitch": +0.2, "title": "Desk", "text": notes.panel }, ],
      "roomHotspots": [ { "yaw": Math.PI, "pitch": 0 } ],
    },
    { "id": "b", "name": "Yard", "levels": [ { "tileSize": 8, "size": 8 } ], "faceSize": 8, },
  ],
  "name": "Sample", /* added last */
  "settings": { "mouseViewMode": "drag", autorotateEnabled: false, },
};
