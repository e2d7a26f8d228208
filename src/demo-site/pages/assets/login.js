// The launcher asks the login page for its four portal addresses once the page
// has loaded: they point at this site's own portal pages.
(function () {
  "use strict";
  var SPID = "demo";

  function portal(key) {
    return function () {
      return location.origin + "/url.php?url=" + key + "&spid=" + SPID;
    };
  }

  window.loginPayUrl = portal("pay");
  window.loginOfficalUrl = portal("main");
  window.loginForumUrl = portal("bbs");
  window.loginServiceUrl = portal("kf");

  document.addEventListener("DOMContentLoaded", function () {
    var links = document.querySelectorAll("a[data-portal]");
    for (var i = 0; i < links.length; i++) {
      links[i].href = window[links[i].getAttribute("data-portal")]();
    }
    var name = document.querySelector("input[name=name]");
    if (name && !name.value) name.focus();
  });
})();
