  // Addresses, media and music, the same in both tour pages.
  // An address typed into the tour becomes a link or a source only when it leads to
  // a web page or a mail form (relative addresses resolve to this page's server);
  // anything else (javascript:, data:, vbscript:, file:) is shown as text.
  function safeAddress(text) {
    var raw = String(text || '');
    if (!raw.trim()) return null;
    var url;
    try { url = new URL(raw, document.baseURI); } catch (e) { return null; }
    return ['http:', 'https:', 'mailto:'].indexOf(url.protocol) >= 0 ? url.href : null;
  }

  function mediaKind(address) {
    var path = new URL(address).pathname.toLowerCase();
    if (/\.(jpe?g|png|gif|webp|avif|bmp|svg)$/.test(path)) return 'image';
    if (/\.(mp4|m4v|webm|ogv|mov)$/.test(path)) return 'video';
    return 'page';
  }

  // Pictures and films open over the tour; other addresses in a new tab.
  function openMedia(address) {
    var kind = mediaKind(address);
    if (kind === 'page') {
      window.open(address, '_blank', 'noopener');
      return;
    }
    var overlay = document.getElementById('mediaOverlay');
    var frame = overlay.querySelector('.content');
    frame.textContent = '';
    var element = document.createElement(kind === 'image' ? 'img' : 'video');
    element.src = address;
    if (kind === 'video') {
      element.controls = true;
      element.autoplay = true;
    }
    frame.appendChild(element);
    overlay.classList.remove('hidden');
  }

  function closeMedia() {
    var overlay = document.getElementById('mediaOverlay');
    overlay.classList.add('hidden');
    overlay.querySelector('.content').textContent = '';
  }
  document.getElementById('mediaOverlay').addEventListener('click', function(event) {
    if (event.target === this || event.target.classList.contains('close')) closeMedia();
  });
  document.addEventListener('keydown', function(event) { if (event.key === 'Escape') closeMedia(); });

  // One player per music address; a click plays or pauses it, and starting one
  // sound stops the others. Browsers allow sound only after such a click.
  var players = [];
  function toggleMusic(address) {
    var player = players.filter(function(p) { return p.address === address; })[0];
    if (!player) {
      player = { address: address, audio: new Audio(address) };
      player.audio.loop = true;
      player.audio.className = 'tour-music';
      document.body.appendChild(player.audio);
      players.push(player);
    }
    if (player.audio.paused) {
      players.forEach(function(p) { if (p !== player) p.audio.pause(); });
      var playing = player.audio.play();
      if (playing && playing.catch) playing.catch(function() {});
    } else {
      player.audio.pause();
    }
  }

  // What a click on a media or music marker does; null when its address is unusable.
  function mediaAction(kind, address) {
    var safe = safeAddress(address);
    if (!safe) return null;
    return kind === 'music' ? function() { toggleMusic(safe); } : function() { openMedia(safe); };
  }
