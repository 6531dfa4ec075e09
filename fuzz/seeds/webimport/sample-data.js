index.html
<html><body><script src="marzipano.js"></script>
<script>
// var APP_DATA = {"scenes":[]};
var s = "APP_DATA = {";
var data = {
  scenes: [ { id: 'a', name: 'One', levels: [ { tileSize: 8, size: 8 } ], faceSize: 8, linkHotspots: [], infoHotspots: [] } ],
  name: 'Sample tour'
};
var viewer = new Marzipano.Viewer(document.getElementById('pano'));
</script></body></html>
