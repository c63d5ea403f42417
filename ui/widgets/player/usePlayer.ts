import { useLayoutEffect, useState } from "react";
import { Player, type PlayerRoutes } from "./Player";

// One player for as long as the component lives, its transport routed to what the page does
// at the moment of each action.
export function usePlayer(routes: PlayerRoutes = {}): Player {
  const [player] = useState(() => new Player());
  useLayoutEffect(() => {
    player.route(routes);
  });
  return player;
}
