ptour.js
var tourdata = {
    "default": { "title": "T", "author": "A", "firstScene": "Room%s", "pitch": 0, "yaw": 0, "compass": false, "autoLoad": true, "hotSpotDebug": false },
    "generator": "Vantora",
    "scenes": {
        "Room%s": { "northoffset": 12, "title": "Room%s", "preview": "/1/f/0/0.jpg", "type": "multires",
            "multiRes": { "basePath": "./a", "path": "/%l/%s/%y/%x", "extension": "jpg", "tileResolution": 8, "maxLevel": 1, "cubeResolution": 8 },
            "hotSpots": [ { "pitch": 1, "yaw": 2, "type": "info", "text": "Door - a <br/> b" } ] }
    }
};
