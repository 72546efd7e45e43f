// Appended to the game's glue (web/CMakeLists.txt: --post-js): the saved
// files' folder (app/platform/web_storage.cpp) starts loading from the
// browser's database as soon as both this glue has run and the tab holds
// the table (index.html sets Module.saveDir then), while the game's code
// may still be compiling. Loading as the game starts instead left the
// database's answers waiting behind the window's and the pictures' work.
// Module.readSaves(path) starts it once for a folder; Module.baucuaSaves
// holds where it is: loaded, and whether a write runs or is wanted after
// the running one.
Module.readSaves = (path) => {
  if (Module.baucuaSaves && Module.baucuaSaves.path === path) return;
  const saves = Module.baucuaSaves = { path, loaded: false, writing: false, again: false };
  if (Module.savesDbVersion !== undefined && Module.savesDbVersion !== IDBFS.DB_VERSION)
    console.error('baucua: the page opens the saved files at version ' + Module.savesDbVersion +
                  ' and the file system at ' + IDBFS.DB_VERSION + ' (web/index.html: SAVES_DB)');
  // The page's connection, opened as the file system opens its own.
  const early = Module.savesDb;
  Module.savesDb = null;
  if (early && early.name === path && early.version === IDBFS.DB_VERSION &&
      early.objectStoreNames.contains(IDBFS.DB_STORE_NAME))
  {
    early.onversionchange = null;  // the file system's own connection, as it keeps it
    IDBFS.dbs[path] = early;
  } else if (early)
    early.close();
  try {
    FS.mkdir(path);
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    console.warn('baucua: no folder for saved files (' + e + '); nothing will be kept');
    saves.loaded = true;
    return;
  }
  // The game starts once they are in, when they load before it has: the
  // database answers at once while this thread waits for nothing else,
  // but waited behind the game's first work before.
  const holding = !calledRun;
  if (holding) addRunDependency('saves');
  FS.syncfs(true, (err) => {
    if (err) console.warn('baucua: the saved files cannot be read (' + err + '); starting without them');
    restoreKept();
    saves.loaded = true;
    if (holding) removeRunDependency('saves');
    if (Module.baucuaWake) Module.baucuaWake();  // the game waits for them: at once, not at the next frame
  });
  // What the last page kept as it went (keepForNextStart).
  function restoreKept() {
    let kept = null;
    try {
      kept = localStorage.getItem('baucua.kept');
      localStorage.removeItem('baucua.kept');
    } catch (e) {
      return;
    }
    if (!kept) return;
    for (const file of JSON.parse(kept)) {
      let old = '';
      try { old = FS.readFile(file.path, { encoding: 'utf8' }); } catch (e) { /* not there: all of it is new */ }
      if (file.whole) FS.writeFile(file.path, file.bytes);
      else if (!old.endsWith(file.bytes)) FS.writeFile(file.path, old + file.bytes);
    }
  }
};
if (Module.saveDir) Module.readSaves(Module.saveDir);
