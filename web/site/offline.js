// The site, served over http(s), can be installed and keeps a copy of
// itself for playing offline (sw.js). A page that a build's worker served is
// that build; when a newer one takes over, the player is told and may
// reload when it suits them (never by itself: a game may be under way). The
// first worker of a first visit taking over is no new version.

// `tell(text, offerReload)` puts a sentence in the status line.
export function keepOffline(workers, tell) {
  let serving = workers.controller;
  workers.addEventListener('controllerchange', () => {
    if (serving !== null) tell('A new version of the game is ready: reload to play it.', true);
    serving = workers.controller;
  });
  const failed = (why) => tell(`This game could not be kept for playing offline (${why}); it plays on while the page is open.`, false);
  workers
    .register('sw.js')
    .then((registration) => {
      const watched = new WeakSet();
      const watch = (worker) => {
        if (!worker || watched.has(worker)) return;
        watched.add(worker);
        worker.addEventListener('statechange', () => {
          if (worker.state === 'redundant' && registration.active !== worker) failed('the host did not give this build its files');
        });
      };
      watch(registration.installing);
      registration.addEventListener('updatefound', () => watch(registration.installing));
    })
    .catch((error) => failed(error.message));
}
