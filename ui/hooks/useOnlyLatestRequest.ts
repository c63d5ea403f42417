// "Only the latest may set it": when loads (or plays, or choices) overlap, the answer of an
// earlier one that arrives late must not overwrite what a later one set.
import { useCallback, useEffect, useRef } from "react";

// A function that starts a new turn and answers its check: `isLatest()` stays true until the
// next turn starts or the component goes away. A turn started only to make the running ones
// stale (a player closed while its URL is on the way) simply drops the check.
export function useOnlyLatestRequest(): () => () => boolean {
  const turn = useRef(0);
  useEffect(
    () => () => {
      turn.current += 1;
    },
    [],
  );
  return useCallback(() => {
    const mine = ++turn.current;
    return () => mine === turn.current;
  }, []);
}
