// The labels a page shows on its clips, as the exchange files and CSV carry them.
import { exchangeLabels } from "../../exchange/labelMapping";
import type { ExchangeLabel } from "../../exchange/timeline";
import type { PageLabels } from "../clips-shared/useLabels";

export type ShownLabels = Pick<PageLabels, "set" | "labelList">;

export const exchangeLabelsOf =
  (labels: ShownLabels) =>
  (clipId: string): ExchangeLabel[] =>
    exchangeLabels(labels.labelList(clipId), labels.set.groups);
