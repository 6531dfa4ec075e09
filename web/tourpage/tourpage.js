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

  // ---- Controls both tours add beside the viewer's own ----
  var svgNamespace = 'http://www.w3.org/2000/svg';
  function controlButton(id, title, pathData) {
    var bar = document.getElementById('vtControls');
    if (!bar) {
      bar = document.createElement('div');
      bar.id = 'vtControls';
      document.body.appendChild(bar);
    }
    var button = document.createElement('button');
    button.id = id;
    button.type = 'button';
    button.className = 'vt-control hidden';
    button.title = title;
    button.setAttribute('aria-label', title);
    var icon = document.createElementNS(svgNamespace, 'svg');
    icon.setAttribute('viewBox', '0 0 24 24');
    icon.setAttribute('width', '24');
    icon.setAttribute('height', '24');
    icon.setAttribute('aria-hidden', 'true');
    var path = document.createElementNS(svgNamespace, 'path');
    path.setAttribute('d', pathData);
    icon.appendChild(path);
    button.appendChild(icon);
    bar.appendChild(button);
    return button;
  }

  // Moves an open panel sideways until it lies on the screen, so that a text opened
  // near the edge of a phone's screen can be read whole.
  function fitOnScreen(element) {
    element.style.transform = '';
    var box = element.getBoundingClientRect();
    var margin = 8, shift = 0;
    if (box.right > window.innerWidth - margin) shift = window.innerWidth - margin - box.right;
    if (box.left + shift < margin) shift = margin - box.left;
    if (shift) element.style.transform = 'translateX(' + Math.round(shift) + 'px)';
  }

  // ---- A link to the view on screen ----
  // The address's fragment names a scene and a view: #scene=<id>&yaw=…&pitch=…&fov=…,
  // angles in degrees (yaw to the right, pitch up). It is read as data only: the scene
  // must be one of the tour's, the numbers must be plain decimal numbers and are
  // clamped, and nothing of it is ever put into the page as markup.
  function readViewAddress(isScene, fovRange) {
    var fields = Object.create(null);
    String(location.hash || '').replace(/^#/, '').split('&').forEach(function(pair) {
      var at = pair.indexOf('=');
      if (at <= 0) return;
      var key = pair.slice(0, at), value;
      try { value = decodeURIComponent(pair.slice(at + 1)); } catch (e) { return; }
      if (key === 'scene' || key === 'yaw' || key === 'pitch' || key === 'fov') fields[key] = value;
    });
    if (typeof fields.scene !== 'string' || !isScene(fields.scene)) return null;
    function number(text) {
      return typeof text === 'string' && /^[-+]?\d{1,9}(\.\d{1,9})?$/.test(text) ? parseFloat(text) : null;
    }
    var address = { scene: fields.scene };
    var yaw = number(fields.yaw), pitch = number(fields.pitch), fov = number(fields.fov);
    if (yaw !== null) address.yaw = ((yaw % 360) + 540) % 360 - 180;
    if (pitch !== null) address.pitch = Math.max(-90, Math.min(90, pitch));
    if (fov !== null) address.fov = Math.max(fovRange[0], Math.min(fovRange[1], fov));
    return address;
  }

  function viewAddress(state) {
    var round = function(value) { return String(Math.round(value * 10) / 10); };
    return '#scene=' + encodeURIComponent(state.scene) + '&yaw=' + round(((state.yaw % 360) + 540) % 360 - 180)
      + '&pitch=' + round(state.pitch) + '&fov=' + round(state.fov);
  }

  // Keeps the address on the view shown, replacing the entry instead of adding to
  // the history, so Back still leaves the tour.
  function followView(currentState) {
    function update() {
      var state = currentState();
      if (!state || !isFinite(state.yaw) || !isFinite(state.pitch) || !isFinite(state.fov)) return;
      var fragment = viewAddress(state);
      if (fragment !== location.hash)
        history.replaceState(history.state, '', location.pathname + location.search + fragment);
    }
    setInterval(update, 400);
    return update;
  }

  // The Share button copies the address of the view; where the clipboard is refused
  // it shows the address in a field, selected, to be copied by hand.
  function setupShare(updateAddress) {
    var button = controlButton('shareButton', 'Share this view',
                               'M18 16a3 3 0 0 0-2.4 1.2l-6.7-3.4a3 3 0 0 0 0-1.6l6.7-3.4A3 3 0 1 0 15 7l-6.7 3.4a3 3 0 1 0 0 3.2L15 17a3 3 0 1 0 3-1z');
    var panel = document.createElement('div');
    panel.id = 'sharePanel';
    panel.className = 'hidden';
    var message = document.createElement('p');
    var field = document.createElement('input');
    field.type = 'text';
    field.readOnly = true;
    field.setAttribute('aria-label', 'Link to this view');
    var close = document.createElement('button');
    close.type = 'button';
    close.className = 'close';
    close.title = 'Close';
    close.textContent = '\u2715';
    panel.appendChild(message);
    panel.appendChild(field);
    panel.appendChild(close);
    document.body.appendChild(panel);
    function show(link, copied) {
      message.textContent = copied ? 'Link copied' : 'Copy this link:';
      field.value = link;
      field.classList.toggle('hidden', copied);
      panel.classList.remove('hidden');
      if (!copied) {
        field.focus();
        field.select();
      } else {
        setTimeout(function() { if (message.textContent === 'Link copied') panel.classList.add('hidden'); }, 2500);
      }
    }
    close.addEventListener('click', function() { panel.classList.add('hidden'); });
    button.addEventListener('click', function() {
      updateAddress();
      var link = location.href;
      var copying;
      try {
        copying = navigator.clipboard && navigator.clipboard.writeText ? navigator.clipboard.writeText(link)
                                                                       : Promise.reject(new Error('no clipboard'));
      } catch (e) {
        copying = Promise.reject(e);
      }
      copying.then(function() { show(link, true); }, function() { show(link, false); });
    });
    button.classList.remove('hidden');
  }

  // ---- The scene gallery ----
  // A strip of the scenes' pictures with their names; the names are the author's
  // text and are set as text. `scenes` is [{ id, name }] in tour order.
  function setupGallery(scenes, goTo) {
    if (scenes.length < 2) return { mark: function() {} };
    var button = controlButton('galleryButton', 'Scenes', 'M3 5h8v6H3zM13 5h8v6h-8zM3 13h8v6H3zM13 13h8v6h-8z');
    button.setAttribute('aria-expanded', 'false');
    button.setAttribute('aria-controls', 'gallery');
    var strip = document.createElement('nav');
    strip.id = 'gallery';
    strip.className = 'hidden';
    strip.setAttribute('aria-label', 'Scenes');
    var list = document.createElement('ul');
    var items = scenes.map(function(scene) {
      var entry = document.createElement('li');
      var item = document.createElement('button');
      item.type = 'button';
      item.className = 'vt-gallery-item';
      item.setAttribute('data-id', scene.id);
      var picture = document.createElement('img');
      picture.alt = '';
      picture.loading = 'lazy';
      picture.src = encodeURIComponent(scene.id) + '/thumbnail.jpg';
      var name = document.createElement('span');
      name.textContent = scene.name;
      item.appendChild(picture);
      item.appendChild(name);
      item.addEventListener('click', function() { goTo(scene.id); });
      entry.appendChild(item);
      list.appendChild(entry);
      return item;
    });
    strip.appendChild(list);
    document.body.appendChild(strip);

    // What sits at the bottom of the screen (the floor plan, the view buttons) moves
    // up above the open strip rather than being covered by it.
    function makeRoom() {
      var open = !strip.classList.contains('hidden');
      document.body.classList.toggle('vt-gallery-open', open);
      document.body.style.setProperty('--vt-gallery-height', open ? strip.offsetHeight + 'px' : '0px');
    }
    window.addEventListener('resize', makeRoom);
    function open(show) {
      strip.classList.toggle('hidden', !show);
      button.setAttribute('aria-expanded', show ? 'true' : 'false');
      makeRoom();
      if (show) {
        var current = strip.querySelector('[aria-current="true"]') || items[0];
        current.focus();
        current.scrollIntoView({ block: 'nearest', inline: 'nearest' });
      }
    }
    button.addEventListener('click', function() { open(strip.classList.contains('hidden')); });
    strip.addEventListener('keydown', function(event) {
      var at = items.indexOf(document.activeElement);
      if (event.key === 'Escape') {
        open(false);
        button.focus();
      } else if (at >= 0 && (event.key === 'ArrowRight' || event.key === 'ArrowLeft')) {
        items[(at + (event.key === 'ArrowRight' ? 1 : items.length - 1)) % items.length].focus();
        event.preventDefault();
      }
      event.stopPropagation();
    });
    button.classList.remove('hidden');
    return {
      mark: function(id) {
        items.forEach(function(item) {
          var current = item.getAttribute('data-id') === id;
          item.classList.toggle('current', current);
          if (current) item.setAttribute('aria-current', 'true');
          else item.removeAttribute('aria-current');
        });
      }
    };
  }

  // ---- Following the device ----
  // Browsers that ask before they report the device's orientation (iOS 13 and later).
  function orientationNeedsPermission() {
    return typeof window.DeviceOrientationEvent !== 'undefined'
      && typeof window.DeviceOrientationEvent.requestPermission === 'function';
  }

  function askForOrientation() {
    if (!orientationNeedsPermission()) return Promise.resolve(true);
    return window.DeviceOrientationEvent.requestPermission().then(function(answer) { return answer === 'granted'; },
                                                                  function() { return false; });
  }

  // The screen's turn from the device's natural orientation, in degrees.
  function screenAngle() {
    if (window.screen && screen.orientation && typeof screen.orientation.angle === 'number')
      return screen.orientation.angle;
    return typeof window.orientation === 'number' ? window.orientation : 0;
  }

  // Where the back of the device looks: the heading in radians, clockwise from the
  // direction alpha counts from, and the elevation in radians, up positive. The
  // device's frame turns by alpha about the vertical, beta about its x axis and gamma
  // about its y axis; the camera looks out of the back of the screen. Looking nearly
  // straight up or down, the top edge of the screen (which depends on the screen's
  // orientation) decides the heading, so it does not jump about.
  function deviceView(alpha, beta, gamma, screenDegrees) {
    if (typeof alpha !== 'number' || typeof beta !== 'number' || typeof gamma !== 'number') return null;
    var d = Math.PI / 180;
    var ca = Math.cos(alpha * d), sa = Math.sin(alpha * d);
    var cb = Math.cos(beta * d), sb = Math.sin(beta * d);
    var cg = Math.cos(gamma * d), sg = Math.sin(gamma * d);
    var fx = -ca * sg - sa * sb * cg, fy = -sa * sg + ca * sb * cg, fz = -cb * cg;
    var st = Math.sin(screenDegrees * d), ct = Math.cos(screenDegrees * d);
    var ux0 = st * cg, uy0 = ct * cb + st * sg * sb;
    var ux = ux0 * ca - uy0 * sa, uy = ux0 * sa + uy0 * ca;
    var hx = fx - fz * ux, hy = fy - fz * uy;
    return { heading: Math.atan2(hx, hy), elevation: Math.asin(Math.max(-1, Math.min(1, fz))) };
  }

  // The button that makes the view follow the device. It shows only where a sensor
  // reports, or on a phone or tablet whose browser must be asked first, and only when
  // the viewer can follow. `control` has supported(), start(), stop() and active().
  function setupGyroscope(control) {
    var button = controlButton('gyroButton', 'Follow the device',
                               'M7 2h10a2 2 0 0 1 2 2v16a2 2 0 0 1-2 2H7a2 2 0 0 1-2-2V4a2 2 0 0 1 2-2zm0 3v13h10V5zm5 14.2a1 1 0 1 0 0 .1z');
    button.setAttribute('aria-pressed', 'false');
    function reveal() {
      if (control.supported()) button.classList.remove('hidden');
    }
    if (typeof window.DeviceOrientationEvent !== 'undefined') {
      var probe = function(event) {
        if (event.beta === null || event.beta === undefined) return;
        window.removeEventListener('deviceorientation', probe);
        reveal();
      };
      window.addEventListener('deviceorientation', probe);
    }
    // iOS reports nothing until it has been asked, so there a touch screen stands for
    // the sensor. Desktop browsers have the question too (current Chromium does) but
    // report without it, so on a computer only a reading shows the button.
    if (orientationNeedsPermission() && window.matchMedia && window.matchMedia('(pointer: coarse)').matches)
      reveal();
    button.addEventListener('click', function() {
      if (control.active()) control.stop();
      else control.start();
      button.setAttribute('aria-pressed', control.active() ? 'true' : 'false');
    });
    // The viewer ends following on a drag of its own; the button shows it.
    setInterval(function() {
      var on = !!control.active();
      button.classList.toggle('active', on);
      button.setAttribute('aria-pressed', on ? 'true' : 'false');
    }, 300);
  }
