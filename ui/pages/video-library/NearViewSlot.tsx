// A place in the library's grid that draws its card once the card comes near the visible part
// of the page, and keeps it from then on: a long library opens as fast as a short one. Until
// then the place keeps about a card's height, so the page scrolls as it will when drawn.
import { type ReactNode, useRef } from "react";
import { useNearView } from "../../hooks/useNearView";
import "./library.css";

export function NearViewSlot({ eager, children }: { eager: boolean; children: ReactNode }) {
  const ref = useRef<HTMLDivElement>(null);
  const near = useNearView(ref, eager);
  return (
    <div
      ref={ref}
      className={near ? "tv-library-slot" : "tv-library-slot tv-library-slot--waiting"}
    >
      {near ? children : null}
    </div>
  );
}
