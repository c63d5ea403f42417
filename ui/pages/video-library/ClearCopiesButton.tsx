// "Clear fast-seek copies": frees the room the videos' fast-seek copies take, after asking.
import { useState } from "react";
import { sizeText } from "../../lib/sizeText";
import { getSeekCopiesUsage } from "../../native/commands";
import { Button } from "../../widgets/Button";
import { confirmBox, messageBox } from "../../widgets/dialogs";
import { seekCopies } from "../../widgets/player/seekCopies";

export function ClearCopiesButton() {
  const [busy, setBusy] = useState(false);
  const clear = async () => {
    if (busy) return;
    setBusy(true);
    try {
      const usage = await getSeekCopiesUsage().catch(() => null);
      const taken = usage ? ` (${sizeText(usage.bytes)})` : "";
      const sure = await confirmBox(
        `Remove every fast-seek copy${taken}? Videos play from their original files until a copy is made again.`,
      );
      if (!sure) return;
      const freed = await seekCopies.clear();
      messageBox(`Fast-seek copies removed: ${sizeText(freed)} freed.`);
    } catch (error) {
      console.error("Fast-seek copies clear error:", error);
      messageBox("The fast-seek copies could not be removed.");
    } finally {
      setBusy(false);
    }
  };
  return (
    <Button variant="secondary" onClick={clear} disabled={busy} data-testid="clear-seek-copies">
      Clear fast-seek copies
    </Button>
  );
}
