// The analysis page's import: the file is read and planned, the preview shown, and on the
// user's word every shown clip is written, with the stored labels its file labels name, in one
// transaction.
import { useState } from "react";
import { listVideoClips } from "../../data/clips";
import { listClipTypes } from "../../data/clipTypes";
import { loadDatabase } from "../../data/database";
import { newId } from "../../data/ids";
import { listLabelsOrNone } from "../../data/labels";
import { commitImport, prepareImport } from "../../exchange/flows";
import { type ImportPlan, importStatements } from "../../exchange/importPlan";
import { readTimelineXml } from "../../exchange/xmlReader";
import { addedCount } from "./ImportPreview";
import { nativeExchange } from "./nativeExchange";

export interface TimelineImport {
  prepared: { plan: ImportPlan; path: string } | null;
  // What is being done with a chosen file before its preview shows; null otherwise.
  progress: string | null;
  skipDuplicates: boolean;
  setSkipDuplicates: (skip: boolean) => void;
  busy: boolean;
  start: () => void;
  confirm: () => void;
  close: () => void;
}

// Answers once the page has drawn what was set before the call, so that a text shown ahead
// of seconds of work is seen; a page that draws no frames (hidden) goes on after 100 ms.
function nextPaint(): Promise<void> {
  return new Promise((resolve) => {
    let done = false;
    const go = () => {
      if (done) return;
      done = true;
      setTimeout(resolve, 0);
    };
    requestAnimationFrame(go);
    setTimeout(go, 100);
  });
}

export function useTimelineImport(
  videoId: string,
  duration: () => number,
  imported: () => void,
): TimelineImport {
  const [prepared, setPrepared] = useState<{ plan: ImportPlan; path: string } | null>(null);
  const [skipDuplicates, setSkipDuplicates] = useState(true);
  const [busy, setBusy] = useState(false);
  const [progress, setProgress] = useState<string | null>(null);
  const tell = async (text: string) => {
    setProgress(text);
    await nextPaint();
  };

  const start = () => {
    if (busy) return;
    setBusy(true);
    prepareImport(
      nativeExchange,
      (text) => readTimelineXml(text),
      {
        duration: duration(),
        types: listClipTypes,
        clips: () => listVideoClips(videoId),
        labels: listLabelsOrNone,
      },
      tell,
    )
      .then((ready) => {
        setSkipDuplicates(true);
        setPrepared(ready);
      })
      .finally(() => {
        setProgress(null);
        setBusy(false);
      });
  };

  const confirm = () => {
    if (!prepared || busy) return;
    setBusy(true);
    const statements = importStatements(prepared.plan, videoId, skipDuplicates, newId);
    commitImport(
      nativeExchange,
      async (list) => {
        await (await loadDatabase()).transaction(list);
      },
      statements,
      addedCount(prepared.plan, skipDuplicates),
    )
      .then((done) => {
        if (!done) return;
        setPrepared(null);
        imported();
      })
      .finally(() => setBusy(false));
  };

  return {
    prepared,
    progress,
    skipDuplicates,
    setSkipDuplicates,
    busy,
    start,
    confirm,
    close: () => setPrepared(null),
  };
}
