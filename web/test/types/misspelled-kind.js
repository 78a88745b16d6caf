// A slip that the checker must refuse (.ci/static.sh): kinds that no union
// of shared/types.js names, in an event and in a comparison.
import { Session } from '../../site/game/session.js';

/** @param {import('../../site/shared/types.js').Effect} effect */
export const isWrite = (effect) => effect.kind === 'wirte';

new Session().handle({ kind: 'unod' });
