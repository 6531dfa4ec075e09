mtour.js
var APP_DATA = {
    "author": "Ann", "generator": "Vantora", "initialscene": "a", "name": "Tour",
    "scenes": [ { "id": "a", "name": "A", "faceSize": 8, "levels": [ { "size": 8, "tileSize": 8 }, { "size": 8, "tileSize": 8 } ],
      "initialViewParameters": { "fov": 1.2, "pitch": 0, "yaw": 0 },
      "infoHotspots": [ { "icon": "vticons/winfo.png", "pitch": 0, "rotation": 0, "text": "a&lt;br/>b<br/>c", "title": "<br/>", "yaw": 0 } ],
      "linkHotspots": [], "mediaHotspots": [] } ],
    "settings": { "autorotateEnabled": false }
};
