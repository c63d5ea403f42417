// Whether an element has come into or near the window's visible part; once it has, it stays
// so. One observer serves every element. Where the browser cannot tell, every element is near.
import { type RefObject, useEffect, useState } from "react";

// How far outside the visible part an element already counts as near.
const MARGIN = "600px";

const waiting = new Map<Element, () => void>();
let observer: IntersectionObserver | null = null;

function watch(element: Element, arrived: () => void): () => void {
  observer ??= new IntersectionObserver(
    (entries) => {
      for (const entry of entries) {
        if (!entry.isIntersecting) continue;
        waiting.get(entry.target)?.();
        waiting.delete(entry.target);
        observer?.unobserve(entry.target);
      }
    },
    { rootMargin: MARGIN },
  );
  waiting.set(element, arrived);
  observer.observe(element);
  return () => {
    waiting.delete(element);
    observer?.unobserve(element);
  };
}

// `start`: whether the element counts as near before it has been looked at (those drawn at
// the top of a page).
export function useNearView(ref: RefObject<Element | null>, start = false): boolean {
  const [near, setNear] = useState(() => start || typeof IntersectionObserver === "undefined");
  useEffect(() => {
    const element = ref.current;
    if (near || !element) return;
    return watch(element, () => setNear(true));
  }, [ref, near]);
  return near;
}
