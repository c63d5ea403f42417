// Where an element begins in the page (from the top of the document), kept up to date while
// what stands above it grows or shrinks: the player receiving its first video, the timeline
// appearing, the filter or summary panel opening.
import { type RefObject, useLayoutEffect, useState } from "react";

export function usePageTop(ref: RefObject<HTMLElement | null>): number {
  const [top, setTop] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => {
      const now = element.getBoundingClientRect().top + window.scrollY;
      setTop((was) => (Math.abs(was - now) < 0.5 ? was : now));
    };
    measure();
    if (typeof ResizeObserver === "undefined") return;
    // Anything above the element that changes its height also changes the page's height.
    const observer = new ResizeObserver(measure);
    observer.observe(document.body);
    return () => observer.disconnect();
  }, [ref]);
  return top;
}
