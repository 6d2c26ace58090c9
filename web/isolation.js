// The site's service worker.  The interpreter's worker waits for keys on a
// SharedArrayBuffer, which a page may only make when it is cross-origin
// isolated, that is, when the server sends it with the two headers below.
// A plain static server does not, so this worker serves the site's own
// files to the page with them added.  The page registers it and reloads
// once it is in charge; a server that sends the headers itself needs none
// of this, and the page then does not register it.
'use strict';

self.addEventListener('install', function () {
  self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

function isolated(response) {
  // Opaque and error responses cannot be rebuilt; they pass as they are.
  if (response.status === 0 || response.type === 'opaque' || response.type === 'opaqueredirect') return response;
  var headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers: headers });
}

// Only the page and its workers need the headers; everything else of the
// site (same origin, so allowed in an isolated page as it is) is left to
// the browser, which then keeps its own cache of it, and of the code it
// compiled from zorvan.wasm.
self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (new URL(request.url).origin !== self.location.origin) return;
  if (request.destination !== 'document' && request.destination !== 'worker') return;
  event.respondWith(fetch(request).then(isolated));
});
