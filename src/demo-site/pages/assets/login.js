// The launcher asks the login page for its four portal addresses once the page
// has loaded. Three point at this site's own portal pages; customer service
// is the channel's own desk, so the page answers no address for it (a number,
// not a string) and the launcher keeps the channel's.
(function () {
  "use strict";
  var SPID = "demo";

  function portal(key) {
    return function () {
      return location.origin + "/url.php?url=" + key + "&spid=" + SPID;
    };
  }

  // For the client's tests, "?portal=option" makes the page name a pay
  // address that a browser would read as an option.
  var optionLike = /[?&]portal=option(&|$)/.test(location.search);
  window.loginPayUrl = optionLike
    ? function () {
        return "--kiosk " + portal("pay")();
      }
    : portal("pay");
  window.loginOfficalUrl = portal("main");
  window.loginForumUrl = portal("bbs");
  window.loginServiceUrl = function () {
    return 0;
  };

  document.addEventListener("DOMContentLoaded", function () {
    var links = document.querySelectorAll("a[data-portal]");
    for (var i = 0; i < links.length; i++) {
      var address = window[links[i].getAttribute("data-portal")]();
      links[i].href = typeof address === "string" ? address : portal("kf")();
    }
    var name = document.querySelector("input[name=name]");
    if (name && !name.value) name.focus();
  });
})();
