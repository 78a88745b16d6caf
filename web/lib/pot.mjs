// Writes the page's part of po/towers.pot (po/update.sh joins it with the
// desktop entry's and the metadata's) to the standard output.
import { pageTemplate } from './po.mjs';

process.stdout.write(pageTemplate());
