// The label panel's state: the clip a label press acts on (the clip last chosen or stored,
// or the video's newest), the press of a label by button or key, and a line saying what
// happened.
import { useCallback, useEffect, useMemo, useRef, useState } from "react";
import type { Clip } from "../../../data/clips";
import { addClipLabel, type Label, removeClipLabel } from "../../../data/labels";
import type { Hotkey } from "../../../lib/hotkeys";
import type { PageLabels } from "../../clips-shared/useLabels";
import { stretchText } from "../codes/codeRules";
import { routeCodeKey } from "../keyRouting";
import { labelKeyMap, labelTarget, pressLabel } from "./labelPress";

export interface LabelPanelState {
  // The clip a press acts on; its record is null until the page's list holds it.
  target: { id: string; clip: Clip | null } | null;
  status: string;
  press(label: Label): void;
}

export interface VisitClips {
  // The ids of the clips chosen or stored during this visit, the last one last.
  ids: readonly string[];
  // A clip stored during this visit: from now on the label panel acts on it.
  stored(clipId: string): void;
  // A clip chosen by its card or its bar: from now on the label panel acts on it.
  chose(clipId: string): void;
  // A clip taken back or deleted: the panel acts on the one chosen or stored before it.
  forget(clipId: string): void;
}

// The clips chosen or stored during this visit, which the cards, the timeline, the tagging
// bar, the code keys and the deletes tell about and the label panel acts on.
export function useVisitClips(): VisitClips {
  const [ids, setIds] = useState<string[]>([]);
  const stored = useCallback((clipId: string) => {
    setIds((held) =>
      held.at(-1) === clipId ? held : [...held.filter((id) => id !== clipId), clipId],
    );
  }, []);
  const forget = useCallback((clipId: string) => {
    setIds((held) => (held.includes(clipId) ? held.filter((id) => id !== clipId) : held));
  }, []);
  return useMemo(() => ({ ids, stored, chose: stored, forget }), [ids, stored, forget]);
}

const clipText = (clip: Clip | null): string =>
  clip ? stretchText(clip.type_name, clip) : "the new clip";

export function useLabelPanel(
  labels: PageLabels,
  clips: readonly Clip[],
  codeKeys: ReadonlySet<Hotkey>,
  // The clips chosen or stored during this visit, the last one last.
  pickedIds: readonly string[],
): LabelPanelState {
  const [status, setStatus] = useState("");
  const target = useMemo(() => labelTarget(pickedIds, clips), [pickedIds, clips]);

  // What a press needs, read at the moment of the press.
  const now = useRef({ labels, target });
  now.current = { labels, target };
  const press = useCallback((label: Label) => {
    const { labels: page, target } = now.current;
    if (!target) {
      setStatus("Store a clip first: a label goes on the newest clip of this visit.");
      return;
    }
    const clipId = target.id;
    const result = pressLabel(page.labelsOf.get(clipId) ?? [], label, page.set);
    page.patch(clipId, result.next);
    const where = clipText(target.clip);
    setStatus(result.action === "add" ? `${label.name} on ${where}` : `${label.name} off ${where}`);
    const several = page.set.groups.find((group) => group.id === label.group_id)?.several ?? false;
    const write =
      result.action === "add"
        ? addClipLabel(clipId, label, several)
        : removeClipLabel(clipId, label.id);
    write.catch((error) => {
      console.error("Clip label error:", error);
      setStatus(`${label.name} could not be stored on ${where}.`);
      page.reload();
    });
  }, []);

  const keyMap = useMemo(() => labelKeyMap(labels.set.labels, codeKeys), [labels.set, codeKeys]);
  const keys = useRef(keyMap);
  keys.current = keyMap;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const map = keys.current;
      const decision = routeCodeKey(event, document.activeElement, new Set(map.keys()));
      // Ctrl+Z belongs to the code keys.
      if (decision.action === "undo-code") return;
      if (decision.preventDefault) event.preventDefault();
      if (decision.action === "code") {
        const label = map.get(decision.hotkey);
        if (label) press(label);
      }
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [press]);

  return { target, status, press };
}
