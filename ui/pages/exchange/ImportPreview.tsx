// What an import will do, shown before anything is written: the clips it adds, the clip
// types it creates, the labels it attaches and those it cannot, the instances it skips with
// the reason, and, when the video holds some of the clips already, whether to skip those.
import { useMemo } from "react";
import { type ImportPlan, labelOutcome } from "../../exchange/importPlan";
import { fileName } from "../../lib/fileName";
import { Modal } from "../../widgets/Modal";
import "./exchange.css";

// Longer lists of skipped instances (and of labels not attached) are cut, with the number
// left out.
const SHOWN_SKIPS = 200;

const clipsText = (n: number) => `${n} ${n === 1 ? "clip" : "clips"}`;
const labelsText = (n: number) => `${n} ${n === 1 ? "label" : "labels"}`;

export function addedCount(plan: ImportPlan, skipDuplicates: boolean): number {
  return plan.clips.length - (skipDuplicates ? plan.duplicates.length : 0);
}

interface ImportPreviewProps {
  path: string;
  plan: ImportPlan;
  skipDuplicates: boolean;
  onSkipDuplicates: (skip: boolean) => void;
  busy: boolean;
  onConfirm: () => void;
  onClose: () => void;
}

export function ImportPreview(props: ImportPreviewProps) {
  const { plan, skipDuplicates, busy } = props;
  const added = addedCount(plan, skipDuplicates);
  const labels = useMemo(() => labelOutcome(plan, skipDuplicates), [plan, skipDuplicates]);
  return (
    <Modal
      isOpen
      title="Import Timeline"
      onClose={busy ? () => {} : props.onClose}
      onConfirm={added > 0 && !busy ? props.onConfirm : undefined}
      confirmLabel={`Import ${clipsText(added)}`}
    >
      <div className="ex-preview" data-testid="import-preview">
        <p className="ex-file">{fileName(props.path)}</p>
        <p data-testid="preview-added">
          {added > 0 ? `${clipsText(added)} will be added to this video.` : "Nothing to import."}
        </p>
        <div data-testid="preview-types">
          {plan.newTypes.length === 0 ? (
            <p>No new clip types.</p>
          ) : (
            <>
              <p>{`New clip types (${plan.newTypes.length}):`}</p>
              <ul className="ex-types">
                {plan.newTypes.map((type) => (
                  <li key={type.name}>
                    <span
                      className="ex-swatch"
                      style={type.color ? { background: type.color } : undefined}
                    />
                    {type.name}
                  </li>
                ))}
              </ul>
            </>
          )}
        </div>
        {(labels.attached > 0 || labels.notAttached.length > 0) && (
          <div className="ex-label-outcome" data-testid="preview-labels">
            <p data-testid="preview-attached">
              {labels.attached > 0
                ? `${labelsText(labels.attached)} will be attached to the new clips.`
                : "No label will be attached."}
            </p>
            {labels.notAttached.length > 0 && (
              <>
                <p>{`Labels not attached (${labels.notAttached.length}); an import creates no labels:`}</p>
                <ul className="ex-labels">
                  {labels.notAttached.slice(0, SHOWN_SKIPS).map((label) => (
                    <li key={`${label.text}\u001F${label.reason}`}>
                      {`${label.text} — ${label.reason} (${clipsText(label.clips)})`}
                    </li>
                  ))}
                  {labels.notAttached.length > SHOWN_SKIPS && (
                    <li>{`… and ${labels.notAttached.length - SHOWN_SKIPS} more`}</li>
                  )}
                </ul>
              </>
            )}
          </div>
        )}
        {plan.duplicates.length > 0 && (
          <label className="ex-duplicates" data-testid="preview-duplicates">
            <input
              type="checkbox"
              checked={skipDuplicates}
              onChange={(event) => props.onSkipDuplicates(event.target.checked)}
            />
            {`Skip ${clipsText(plan.duplicates.length)} this video already has (same type, start and end within 0.01 s)`}
          </label>
        )}
        {plan.skipped.length > 0 && (
          <div data-testid="preview-skipped">
            <p>{`Skipped (${plan.skipped.length}):`}</p>
            <ul className="ex-skipped">
              {plan.skipped.slice(0, SHOWN_SKIPS).map((skip, index) => (
                // biome-ignore lint/suspicious/noArrayIndexKey: IDs in a file need not be unique
                <li key={index}>{`Instance ${skip.id}: ${skip.reason}`}</li>
              ))}
              {plan.skipped.length > SHOWN_SKIPS && (
                <li>{`… and ${plan.skipped.length - SHOWN_SKIPS} more`}</li>
              )}
            </ul>
          </div>
        )}
      </div>
    </Modal>
  );
}
