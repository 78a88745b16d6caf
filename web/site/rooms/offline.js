// The site, served over http(s), can be installed and keeps a copy of
// itself for playing offline (sw.js). A page that a build's worker served is
// that build; when a newer one takes over, the player is told and may
// reload when it suits them (never by itself: a game may be under way). The
// first worker of a first visit taking over is no new version.

// `tell(message, offerReload)` puts a message ({name, values}) in the
// status line.
export function keepOffline(workers, tell) {
  let serving = workers.controller;
  workers.addEventListener('controllerchange', () => {
    if (serving !== null) tell({ name: 'newVersion' }, true);
    serving = workers.controller;
  });
  const failed = (error) => tell({ name: 'notKept', values: { error } }, false);
  workers
    .register('sw.js')
    .then((registration) => {
      const watched = new WeakSet();
      const watch = (worker) => {
        if (!worker || watched.has(worker)) return;
        watched.add(worker);
        worker.addEventListener('statechange', () => {
          if (worker.state === 'redundant' && registration.active !== worker) tell({ name: 'notKeptByHost' }, false);
        });
      };
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    })
    .catch((error) => failed(error.message));
}
