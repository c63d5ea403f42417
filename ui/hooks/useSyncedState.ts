import { type RefObject, useCallback, useRef, useState } from "react";

// State whose latest value is also readable at once through a ref, for handlers that run
// before React has drawn the previous change (two quick key presses).
export function useSyncedState<T>(initial: T): [T, (value: T) => void, RefObject<T>] {
  const [value, setValue] = useState(initial);
  const ref = useRef(initial);
  const set = useCallback((next: T) => {
    ref.current = next;
    setValue(next);
  }, []);
  return [value, set, ref];
}
