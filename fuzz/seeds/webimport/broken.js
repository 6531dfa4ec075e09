data.js
var APP_DATA = {"scenes":{"x":]}}
