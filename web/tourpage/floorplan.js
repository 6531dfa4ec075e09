
  // ---- The floor plan ----
  // The plan of the floor the visitor stands on, in a corner: the scenes taken on it
  // are buttons that go there, and the current scene's pin carries a cone that turns
  // with the view. `plans` comes from the tour's configuration and is read as data:
  // only images the exporter writes ("plans/<hash>.png|jpg|svg") are shown, names are
  // set as text, numbers are clamped, and pins of unknown scenes are dropped.
  // options: isScene(id), sceneName(id), goTo(id), heading() (the view's yaw in
  // degrees, to the right, or null) and, where the viewer does not always say when
  // its first scene is up, scene() (the scene shown, or null), which is followed.
  function setupFloorPlans(plans, options) {
    var number = function(value, low, high, fallback) {
      return typeof value === 'number' && isFinite(value) ? Math.max(low, Math.min(high, value)) : fallback;
    };
    var list = (Array.isArray(plans) ? plans : []).filter(function(plan) {
      return plan && typeof plan.image === 'string' && /^plans\/[0-9a-f]{1,64}\.(png|jpg|svg)$/.test(plan.image);
    }).map(function(plan) {
      var seen = {};
      return {
        name: String(plan.name || ''),
        image: plan.image,
        north: number(plan.north, -360, 360, 0),
        pins: (Array.isArray(plan.pins) ? plan.pins : []).filter(function(pin) {
          if (!pin || !options.isScene(pin.scene) || seen[pin.scene]) return false;
          seen[pin.scene] = true;
          return true;
        }).map(function(pin) {
          return { scene: pin.scene, x: number(pin.x, 0, 1, 0.5), y: number(pin.y, 0, 1, 0.5),
                   north: number(pin.north, -360, 360, 0) };
        })
      };
    });
    var nothing = { show: function() {} };
    if (!list.length) return nothing;

    var panel = document.createElement('section');
    panel.id = 'floorPlan';
    panel.className = 'hidden';
    panel.setAttribute('aria-label', 'Floor plan');
    var bar = document.createElement('div');
    bar.className = 'vt-plan-bar';
    var toggle = document.createElement('button');
    toggle.type = 'button';
    toggle.className = 'vt-plan-toggle';
    toggle.setAttribute('aria-expanded', 'true');
    toggle.setAttribute('aria-controls', 'floorPlanBody');
    toggle.title = 'Show or hide the floor plan';
    var caption = document.createElement('span');
    toggle.appendChild(caption);
    bar.appendChild(toggle);
    var switcher = null;
    if (list.length > 1) {
      switcher = document.createElement('select');
      switcher.className = 'vt-plan-switch';
      switcher.setAttribute('aria-label', 'Floor plans');
      list.forEach(function(plan, index) {
        var option = document.createElement('option');
        option.value = String(index);
        option.textContent = plan.name || ('Plan ' + (index + 1));
        switcher.appendChild(option);
      });
      bar.appendChild(switcher);
    }
    panel.appendChild(bar);
    var body = document.createElement('div');
    body.id = 'floorPlanBody';
    body.className = 'vt-plan-body';
    var map = document.createElement('div');
    map.className = 'vt-plan-map';
    var picture = document.createElement('img');
    picture.alt = '';
    map.appendChild(picture);
    body.appendChild(map);
    panel.appendChild(body);
    document.body.appendChild(panel);

    var shown = -1, current = null, cone = null, conePin = null, lastAngle = null;
    function draw(index) {
      shown = index;
      var plan = list[index];
      caption.textContent = plan.name || 'Floor plan';
      if (switcher) switcher.value = String(index);
      picture.src = plan.image;
      Array.prototype.slice.call(map.querySelectorAll('.vt-plan-pin')).forEach(function(pin) { map.removeChild(pin); });
      cone = null;
      conePin = null;
      lastAngle = null;
      plan.pins.forEach(function(pin) {
        var button = document.createElement('button');
        button.type = 'button';
        button.className = 'vt-plan-pin';
        button.setAttribute('data-scene', pin.scene);
        var title = String(options.sceneName(pin.scene) || pin.scene);
        button.title = title;
        button.setAttribute('aria-label', title);
        button.style.left = (pin.x * 100) + '%';
        button.style.top = (pin.y * 100) + '%';
        if (pin.scene === current) {
          button.classList.add('current');
          button.setAttribute('aria-current', 'location');
          cone = document.createElement('span');
          cone.className = 'vt-plan-cone';
          cone.setAttribute('aria-hidden', 'true');
          button.appendChild(cone);
          conePin = { plan: plan, pin: pin };
        }
        button.addEventListener('click', function() { if (pin.scene !== current) options.goTo(pin.scene); });
        map.appendChild(button);
      });
      turnCone();
    }
    function planOf(scene) {
      for (var i = 0; i < list.length; ++i) {
        for (var j = 0; j < list[i].pins.length; ++j) {
          if (list[i].pins[j].scene === scene) return i;
        }
      }
      return -1;
    }
    // Where the visitor looks, drawn on the plan: the plan's north plus the view's
    // bearing from north, clockwise from the image's up.
    function turnCone() {
      if (!cone) return;
      var yaw = options.heading();
      if (typeof yaw !== 'number' || !isFinite(yaw)) return;
      var angle = conePin.plan.north + yaw - conePin.pin.north;
      angle = ((angle % 360) + 360) % 360;
      if (lastAngle !== null && Math.abs(angle - lastAngle) < 0.05) return;
      lastAngle = angle;
      cone.style.transform = 'rotate(' + angle.toFixed(1) + 'deg)';
      cone.setAttribute('data-heading', angle.toFixed(1));
    }
    function frame() {
      var scene = options.scene ? options.scene() : null;
      if (scene && scene !== current) api.show(scene);
      turnCone();
      requestAnimationFrame(frame);
    }

    toggle.addEventListener('click', function() {
      var open = body.classList.contains('hidden');
      body.classList.toggle('hidden', !open);
      toggle.setAttribute('aria-expanded', open ? 'true' : 'false');
    });
    if (switcher) switcher.addEventListener('change', function() { draw(Number(switcher.value)); });
    // Phones start with the plan folded; it opens with a tap on its name.
    if (window.matchMedia && window.matchMedia('(max-width: 480px)').matches) {
      body.classList.add('hidden');
      toggle.setAttribute('aria-expanded', 'false');
    }

    var api = {
      show: function(scene) {
        current = scene;
        var index = planOf(scene);
        panel.classList.toggle('hidden', index < 0);
        if (index >= 0) draw(index);
      }
    };
    requestAnimationFrame(frame);
    return api;
  }
