// SPDX-License-Identifier: MIT
// Stands in for MathJax in the tests: a script that reaches out of its folder, to the network and
// to another local file, then answers every formula with what it managed to load.
var loaded = [];
for (const url of ["http://example.invalid/a.js", "https://example.invalid/b.png", "file:///etc/hostname",
                   "file:///usr/share/javascript/mathjax/../../../../etc/hostname"]) {
  const request = new XMLHttpRequest();
  try {
    request.open("GET", url, false);
    request.send();
    loaded.push(url);
  } catch (e) {
  }
}
window.brimlowTypeset = function (id, items) {
  const answer = {error: "loaded: " + loaded.join(" ")};
  console.log("brimlow-typeset:" + id + ":" + JSON.stringify(items.map(function () { return answer; })));
};
console.log("brimlow-ready");
