// The shapes being edited with their undo and redo steps, and the selected shape. Each change
// is one step; a new change after undoing forgets the steps that were undone.
import type { Shape } from "./shapes";

export interface History {
  shapes: readonly Shape[];
  past: readonly (readonly Shape[])[];
  future: readonly (readonly Shape[])[];
  selected: string | null;
}

export const startHistory = (shapes: readonly Shape[]): History => ({
  shapes,
  past: [],
  future: [],
  selected: null,
});

const keepSelection = (shapes: readonly Shape[], selected: string | null) =>
  selected !== null && shapes.some((shape) => shape.id === selected) ? selected : null;

export function change(
  history: History,
  shapes: readonly Shape[],
  selected = history.selected,
): History {
  if (shapes === history.shapes) return { ...history, selected: keepSelection(shapes, selected) };
  return {
    shapes,
    past: [...history.past, history.shapes],
    future: [],
    selected: keepSelection(shapes, selected),
  };
}

export function undo(history: History): History {
  const previous = history.past.at(-1);
  if (!previous) return history;
  return {
    shapes: previous,
    past: history.past.slice(0, -1),
    future: [history.shapes, ...history.future],
    selected: keepSelection(previous, history.selected),
  };
}

export function redo(history: History): History {
  const [next, ...rest] = history.future;
  if (!next) return history;
  return {
    shapes: next,
    past: [...history.past, history.shapes],
    future: rest,
    selected: keepSelection(next, history.selected),
  };
}

export const add = (history: History, shape: Shape): History =>
  change(history, [...history.shapes, shape], shape.id);

export const replace = (history: History, shape: Shape): History =>
  change(
    history,
    history.shapes.map((old) => (old.id === shape.id ? shape : old)),
    shape.id,
  );

export const removeSelected = (history: History): History =>
  history.selected === null
    ? history
    : change(
        history,
        history.shapes.filter((shape) => shape.id !== history.selected),
        null,
      );

export const clear = (history: History): History =>
  history.shapes.length === 0 ? history : change(history, [], null);

export const select = (history: History, id: string | null): History => ({
  ...history,
  selected: keepSelection(history.shapes, id),
});
