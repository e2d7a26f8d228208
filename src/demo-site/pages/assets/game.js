// 接星星: catch the falling stars in the bowl, with the arrow keys or the
// mouse. Three misses end a round; Enter starts the next one, Esc pauses.
(function () {
  "use strict";

  var params = new URLSearchParams(location.search);
  var serverName = params.get("server_name") || "未选择服务器";
  var reloaded = params.get("reload") === "1";

  // The game window reloads the game through this address: the page itself,
  // marked as a reload. Variants for testing the client: "ref=missing"
  // publishes no such member, "ref=number" answers with a number and
  // "ref=empty" with an empty string. Every call is counted for the tab
  // (sessionStorage "loginRefUrlCalls"), across reloads.
  var refMode = params.get("ref");
  if (refMode !== "missing") {
    window.loginRefUrl = function () {
      try {
        var calls = parseInt(sessionStorage.getItem("loginRefUrlCalls") || "0", 10) || 0;
        sessionStorage.setItem("loginRefUrlCalls", String(calls + 1));
      } catch (e) {
        /* storage may be switched off; the answer does not depend on it */
      }
      if (refMode === "number") return 42;
      if (refMode === "empty") return "";
      var href = location.href.split("#")[0];
      if (/[?&]reload=1(&|$)/.test(href)) return href;
      return href + (href.indexOf("?") < 0 ? "?" : "&") + "reload=1";
    };
  }

  // The page's own size, for tests of the window around it.
  window.pageSize = function () {
    return window.innerWidth + " " + window.innerHeight;
  };

  var LIVES = 3;
  var BEST_KEY = "kavro_best_score";

  var canvas = document.getElementById("stage");
  var ctx = canvas.getContext("2d");
  var scoreText = document.getElementById("score");
  var livesText = document.getElementById("lives");
  var banner = document.getElementById("banner");
  document.getElementById("server").textContent = serverName + (reloaded ? " · 已重新载入" : "");

  var sprite = new Image();
  sprite.src = "/assets/star.png";

  var width = 0;
  var height = 0;
  function resize() {
    var ratio = window.devicePixelRatio || 1;
    width = window.innerWidth;
    height = window.innerHeight;
    canvas.width = Math.round(width * ratio);
    canvas.height = Math.round(height * ratio);
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
  }
  window.addEventListener("resize", resize);
  resize();

  var sky = [];
  for (var i = 0; i < 140; i++) {
    sky.push({ x: Math.random(), y: Math.random() * 0.85, r: Math.random() * 1.1 + 0.3, phase: Math.random() * 6.3 });
  }

  var game;
  function newRound() {
    game = {
      score: 0,
      lives: LIVES,
      bowl: 0.5, // centre, as a fraction of the width
      target: null, // where the mouse wants the bowl
      stars: [],
      sparks: [],
      spawnIn: 0.6,
      paused: false,
      over: false,
      flash: 0,
    };
    updateHud();
  }

  function best() {
    try {
      return parseInt(localStorage.getItem(BEST_KEY) || "0", 10) || 0;
    } catch (e) {
      return 0;
    }
  }
  function saveBest(score) {
    try {
      if (score > best()) localStorage.setItem(BEST_KEY, String(score));
    } catch (e) {
      /* storage may be switched off; the game goes on without it */
    }
  }

  function updateHud() {
    scoreText.textContent = "得分 " + game.score + " · 最高 " + Math.max(best(), game.score);
    livesText.textContent = "♥".repeat(game.lives) + "♡".repeat(LIVES - game.lives);
  }

  var bannerTimer = 0;
  function showBanner(title, text, seconds) {
    banner.innerHTML = "";
    var b = document.createElement("b");
    b.textContent = title;
    banner.appendChild(b);
    banner.appendChild(document.createTextNode(text));
    banner.classList.remove("hidden");
    clearTimeout(bannerTimer);
    if (seconds) bannerTimer = setTimeout(function () { banner.classList.add("hidden"); }, seconds * 1000);
  }

  // The last key and click the page received, shown in the corner and kept
  // in window.lastKey and window.keysSeen: which keys reach the page shows.
  var lastKeyText = document.getElementById("lastkey");
  window.keysSeen = [];
  window.lastKey = "";
  window.clicks = 0;
  window.addEventListener("keydown", function (e) {
    window.lastKey = e.key;
    window.keysSeen.push(e.key);
    lastKeyText.textContent = "按键 " + e.key;
  }, true);
  window.addEventListener("mousedown", function (e) {
    window.clicks++;
    lastKeyText.textContent = "点击 " + Math.round(e.clientX) + "," + Math.round(e.clientY);
    game.target = e.clientX / Math.max(width, 1);
    burst(e.clientX, e.clientY);
    if (game.over) start();
    else if (game.paused) togglePause();
  });

  var keys = { left: false, right: false };
  window.addEventListener("keydown", function (e) {
    if (e.key === "ArrowLeft" || e.key === "a") keys.left = true;
    else if (e.key === "ArrowRight" || e.key === "d") keys.right = true;
    else if (e.key === "Enter") {
      if (game.over) start();
      else if (game.paused) togglePause();
    } else if (e.key === "Escape" || e.key === " ") {
      if (!game.over) togglePause();
    } else return;
    game.target = null;
    e.preventDefault();
  });
  window.addEventListener("keyup", function (e) {
    if (e.key === "ArrowLeft" || e.key === "a") keys.left = false;
    if (e.key === "ArrowRight" || e.key === "d") keys.right = false;
  });
  window.addEventListener("mousemove", function (e) { game.target = e.clientX / Math.max(width, 1); });
  window.addEventListener("touchmove", function (e) {
    game.target = e.touches[0].clientX / Math.max(width, 1);
    e.preventDefault();
  }, { passive: false });
  window.addEventListener("blur", function () {
    if (!game.over && !game.paused) togglePause();
  });

  function togglePause() {
    game.paused = !game.paused;
    if (game.paused) showBanner("已暂停", "按回车或 Esc 继续", 0);
    else banner.classList.add("hidden");
  }

  function start() {
    newRound();
    showBanner("接住落下的星星", "方向键或鼠标移动 · Esc 暂停", 3);
  }

  function bowlWidth() { return Math.max(70, Math.min(170, width * 0.13)); }
  function bowlY() { return height - 42; }

  function update(dt) {
    // Move the bowl: keys push it, the mouse pulls it towards the pointer.
    var speed = 1.1;
    if (keys.left) game.bowl -= speed * dt;
    if (keys.right) game.bowl += speed * dt;
    if (game.target !== null) game.bowl += (game.target - game.bowl) * Math.min(1, dt * 14);
    var half = bowlWidth() / 2 / Math.max(width, 1);
    game.bowl = Math.max(half, Math.min(1 - half, game.bowl));

    game.spawnIn -= dt;
    if (game.spawnIn <= 0) {
      game.spawnIn = Math.max(0.32, 1.05 - game.score * 0.02) * (0.7 + Math.random() * 0.6);
      game.stars.push({
        x: 0.05 + Math.random() * 0.9,
        y: -30,
        size: 26 + Math.random() * 14,
        fall: (110 + Math.min(game.score, 60) * 5) * (0.8 + Math.random() * 0.4) * Math.max(0.6, height / 600),
        spin: (Math.random() - 0.5) * 3,
        angle: Math.random() * 6.3,
      });
    }

    var left = game.bowl * width - bowlWidth() / 2;
    var right = left + bowlWidth();
    var rim = bowlY() - 6;
    for (var i = game.stars.length - 1; i >= 0; i--) {
      var s = game.stars[i];
      var prev = s.y;
      s.y += s.fall * dt;
      s.angle += s.spin * dt;
      var x = s.x * width;
      if (prev < rim && s.y >= rim && x > left - s.size * 0.3 && x < right + s.size * 0.3) {
        game.stars.splice(i, 1);
        game.score++;
        burst(x, rim);
        updateHud();
      } else if (s.y - s.size > height) {
        game.stars.splice(i, 1);
        game.lives--;
        game.flash = 0.35;
        updateHud();
        if (game.lives <= 0) {
          game.over = true;
          game.stars = [];
          saveBest(game.score);
          updateHud();
          showBanner("本局结束 · 得分 " + game.score, "按回车再来一局", 0);
          break;
        }
      }
    }
  }

  function burst(x, y) {
    for (var i = 0; i < 14; i++) {
      var a = Math.random() * Math.PI;
      var v = 60 + Math.random() * 140;
      game.sparks.push({ x: x, y: y, vx: Math.cos(a) * v, vy: -Math.sin(a) * v, life: 0.6 });
    }
    game.sparks.push({ x: x, y: y - 10, vx: 0, vy: -50, life: 0.8, text: "+1" });
  }

  function updateSparks(dt) {
    for (var i = game.sparks.length - 1; i >= 0; i--) {
      var p = game.sparks[i];
      p.life -= dt;
      if (p.life <= 0) { game.sparks.splice(i, 1); continue; }
      p.x += p.vx * dt;
      p.y += p.vy * dt;
      if (!p.text) p.vy += 260 * dt;
    }
  }

  function drawSky(t) {
    var g = ctx.createLinearGradient(0, 0, 0, height);
    g.addColorStop(0, "#04030c");
    g.addColorStop(0.6, "#120b2a");
    g.addColorStop(1, "#2a1436");
    ctx.fillStyle = g;
    ctx.fillRect(0, 0, width, height);
    for (var i = 0; i < sky.length; i++) {
      var d = sky[i];
      ctx.globalAlpha = 0.35 + 0.35 * Math.sin(t * 1.5 + d.phase);
      ctx.fillStyle = "#dcd6ff";
      ctx.fillRect(d.x * width, d.y * height, d.r, d.r);
    }
    ctx.globalAlpha = 1;
    // Distant hills.
    ctx.fillStyle = "#0b0716";
    ctx.beginPath();
    ctx.moveTo(0, height);
    for (var x = 0; x <= width + 20; x += 20) {
      var f = x / Math.max(width, 1);
      ctx.lineTo(x, height - 60 - 26 * Math.sin(f * 7.1) - 14 * Math.sin(f * 17.3 + 1));
    }
    ctx.lineTo(width, height);
    ctx.fill();
  }

  function drawStar(s) {
    ctx.save();
    ctx.translate(s.x * width, s.y);
    var trail = ctx.createLinearGradient(0, 0, 0, -s.size * 1.6);
    trail.addColorStop(0, "rgba(255, 214, 110, 0.35)");
    trail.addColorStop(1, "rgba(255, 214, 110, 0)");
    ctx.strokeStyle = trail;
    ctx.lineWidth = s.size * 0.22;
    ctx.lineCap = "round";
    ctx.beginPath();
    ctx.moveTo(0, -s.size * 0.2);
    ctx.lineTo(0, -s.size * 1.6);
    ctx.stroke();
    ctx.rotate(s.angle);
    if (sprite.complete && sprite.naturalWidth) {
      ctx.drawImage(sprite, -s.size / 2, -s.size / 2, s.size, s.size);
    } else {
      ctx.fillStyle = "#ffd54a";
      ctx.beginPath();
      ctx.arc(0, 0, s.size / 3, 0, Math.PI * 2);
      ctx.fill();
    }
    ctx.restore();
  }

  function drawBowl() {
    var w = bowlWidth();
    var cx = game.bowl * width;
    var y = bowlY();
    var glow = ctx.createRadialGradient(cx, y, 4, cx, y, w * 0.8);
    glow.addColorStop(0, "rgba(120, 220, 200, 0.35)");
    glow.addColorStop(1, "rgba(120, 220, 200, 0)");
    ctx.fillStyle = glow;
    ctx.beginPath();
    ctx.arc(cx, y, w * 0.8, 0, Math.PI * 2);
    ctx.fill();
    var body = ctx.createLinearGradient(0, y - 6, 0, y + 22);
    body.addColorStop(0, "#bff5e6");
    body.addColorStop(1, "#2f9c86");
    ctx.fillStyle = body;
    ctx.beginPath();
    ctx.moveTo(cx - w / 2, y - 6);
    ctx.quadraticCurveTo(cx - w / 2 + 6, y + 22, cx, y + 22);
    ctx.quadraticCurveTo(cx + w / 2 - 6, y + 22, cx + w / 2, y - 6);
    ctx.closePath();
    ctx.fill();
    ctx.strokeStyle = "#f6c343";
    ctx.lineWidth = 3;
    ctx.beginPath();
    ctx.moveTo(cx - w / 2 - 2, y - 6);
    ctx.lineTo(cx + w / 2 + 2, y - 6);
    ctx.stroke();
  }

  function drawSparks() {
    for (var i = 0; i < game.sparks.length; i++) {
      var p = game.sparks[i];
      ctx.globalAlpha = Math.min(1, p.life * 2);
      if (p.text) {
        ctx.fillStyle = "#fff3c4";
        ctx.font = "bold 18px sans-serif";
        ctx.textAlign = "center";
        ctx.fillText(p.text, p.x, p.y);
      } else {
        ctx.fillStyle = "#ffd54a";
        ctx.fillRect(p.x - 1.5, p.y - 1.5, 3, 3);
      }
    }
    ctx.globalAlpha = 1;
  }

  var last = 0;
  function frame(now) {
    var dt = Math.min(0.05, (now - last) / 1000 || 0);
    last = now;
    if (!game.paused && !game.over) update(dt);
    updateSparks(dt);
    game.flash = Math.max(0, game.flash - dt);
    drawSky(now / 1000);
    for (var i = 0; i < game.stars.length; i++) drawStar(game.stars[i]);
    drawBowl();
    drawSparks();
    if (game.flash > 0) {
      ctx.fillStyle = "rgba(255, 60, 40, " + game.flash * 0.6 + ")";
      ctx.fillRect(0, 0, width, height);
    }
    requestAnimationFrame(frame);
  }

  start();
  requestAnimationFrame(frame);
})();
