// The drawing layer over the player's picture. It shows the drawings the clip's playback
// holds, and, opened with "Draw" (button or key D) on the paused picture, lets the user draw
// on it: arrow, line, pen, ellipse, rectangle, text and spotlight, in eight colours and three
// widths; select, move, resize and delete shapes; undo and redo; clear. Esc or "Save" stores
// the drawing on the clip at the paused time and leaves drawing mode.
import {
  type KeyboardEvent as ReactKeyboardEvent,
  type PointerEvent as ReactPointerEvent,
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
} from "react";
import type { ClipDrawings } from "../../data/drawings";
import { newId } from "../../data/ids";
import type { Player } from "../player/Player";
import { routeDrawingKey } from "./drawingKeys";
import { DrawingPlayback, type PlayingClip } from "./drawingPlayback";
import {
  CORNERS,
  type Corner,
  cornerPoint,
  moveShape,
  resizeShape,
  shapeAt,
  shapeBounds,
} from "./geometry";
import * as H from "./history";
import { measureText, paintShapes, textPixels } from "./render";
import {
  type Box,
  DEFAULT_HOLD,
  DRAWING_COLORS,
  type Drawing,
  type Point,
  type Shape,
  type Tool,
  WIDTHS,
  type Width,
} from "./shapes";
import "./drawing.css";

export interface DrawingStore {
  addDrawing(
    clipId: string,
    change: { at: number; hold: number; shapes: readonly Shape[] },
  ): Promise<unknown>;
  updateDrawing(
    id: string,
    change: { at: number; hold: number; shapes: readonly Shape[] },
  ): Promise<void>;
  deleteDrawing(id: string): Promise<void>;
}

export interface DrawingLayerProps {
  player: Player;
  // The clip that plays now: its drawings hold the picture as the player reaches them.
  playing: PlayingClip | null;
  drawings: ClipDrawings;
  // The clip a drawing made at this time of the player's video belongs to, or null.
  clipAt: (time: number) => PlayingClip | null;
  store: DrawingStore;
  // After a drawing was stored or deleted.
  onChanged: () => void;
  notify: (message: string) => void;
  // "Save frame…": the picture shown now, with the shapes over it.
  onSaveFrame?: (time: number, shapes: readonly Shape[]) => void;
}

interface Editing {
  clipId: string;
  drawingId: string | null;
  at: number;
  hold: number;
  history: H.History;
}

type Gesture =
  | { kind: "draw"; shape: Shape }
  | { kind: "move"; shape: Shape; from: Point }
  | { kind: "resize"; shape: Shape; bounds: Box; corner: Corner };

const TOOLS: readonly { tool: Tool; label: string; title: string }[] = [
  { tool: "select", label: "⬚", title: "Select, move, resize (V)" },
  { tool: "arrow", label: "➚", title: "Arrow (A)" },
  { tool: "line", label: "╱", title: "Line (N)" },
  { tool: "pen", label: "✎", title: "Pen (P)" },
  { tool: "ellipse", label: "◯", title: "Ellipse (O)" },
  { tool: "rect", label: "▭", title: "Rectangle (B)" },
  { tool: "text", label: "T", title: "Text (T)" },
  { tool: "spotlight", label: "◉", title: "Spotlight (G)" },
];

const WIDTH_TITLES: Record<Width, string> = { thin: "Thin", medium: "Medium", thick: "Thick" };
const HANDLE = 7;
// How near to a drawing's time the paused player shows it (half a frame at 30 fps).
const SHOWN_NEAR = 0.017;

const isField = (target: EventTarget | null) =>
  target instanceof HTMLElement &&
  (target.tagName === "INPUT" || target.tagName === "TEXTAREA" || target.isContentEditable);

export function DrawingLayer({
  player,
  playing,
  drawings,
  clipAt,
  store,
  onChanged,
  notify,
  onSaveFrame,
}: DrawingLayerProps) {
  const playback = useMemo(() => new DrawingPlayback(player), [player]);
  const shown = useSyncExternalStore(playback.subscribe, playback.getSnapshot);
  const clock = useSyncExternalStore(player.clock.subscribe, player.clock.get);
  const layerRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  const [editing, setEditing] = useState<Editing | null>(null);
  const [tool, setTool] = useState<Tool>("arrow");
  const [color, setColor] = useState(DRAWING_COLORS[0].value);
  const [width, setWidth] = useState<Width>("medium");
  const [text, setText] = useState<{ at: Point; value: string } | null>(null);
  const gesture = useRef<Gesture | null>(null);
  const editingRef = useRef(editing);
  editingRef.current = editing;

  // Follows the player's element once it has one: the page may draw this layer before the
  // player view has handed its element to the player.
  const hasVideo = useSyncExternalStore(player.subscribe, () => player.getSnapshot().hasVideo);
  useLayoutEffect(() => (hasVideo ? playback.attach() : undefined), [playback, hasVideo]);
  useEffect(() => {
    playback.setClip(playing, playing ? (drawings.get(playing.id) ?? []) : []);
  }, [playback, playing, drawings]);

  // The layer's size follows the picture.
  useLayoutEffect(() => {
    const layer = layerRef.current;
    if (!layer) return;
    const measure = () => {
      const next = { width: layer.clientWidth, height: layer.clientHeight };
      setSize((old) => (old.width === next.width && old.height === next.height ? old : next));
    };
    measure();
    const observer = typeof ResizeObserver === "undefined" ? null : new ResizeObserver(measure);
    observer?.observe(layer);
    return () => observer?.disconnect();
  }, []);

  // What shows when nothing is being drawn: the held drawing, the live ones, and on a paused
  // picture a drawing of exactly this time.
  const restingShapes = useMemo((): Shape[] => {
    const list: Drawing[] = [...shown.live];
    if (shown.held) list.push(shown.held);
    else if (clock.paused) {
      const clip = clipAt(clock.time);
      const here = clip
        ? drawings.get(clip.id)?.find((d) => Math.abs(d.at - clock.time) <= SHOWN_NEAR)
        : undefined;
      if (here && !list.includes(here)) list.push(here);
    }
    return list.flatMap((d) => d.shapes);
  }, [shown, clock.paused, clock.time, clipAt, drawings]);

  const textWidth = useCallback(
    (value: string, shape: Shape) => {
      const ctx = canvasRef.current?.getContext("2d");
      return ctx ? measureText(ctx, value, shape.width, size) : 0;
    },
    [size],
  );

  const paint = useCallback(() => {
    const canvas = canvasRef.current;
    const ctx = canvas?.getContext("2d");
    if (!canvas || !ctx) return;
    const ratio = window.devicePixelRatio || 1;
    const w = Math.round(size.width * ratio);
    const h = Math.round(size.height * ratio);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    ctx.setTransform(ratio, 0, 0, ratio, 0, 0);
    const edit = editingRef.current;
    let shapes: readonly Shape[] = edit ? edit.history.shapes : restingShapes;
    const g = gesture.current;
    if (edit && g) {
      shapes =
        g.kind === "draw"
          ? [...shapes, g.shape]
          : shapes.map((s) => (s.id === g.shape.id ? g.shape : s));
    }
    paintShapes(ctx, shapes, size);
    const selectedId = edit?.history.selected;
    const selected = selectedId ? shapes.find((s) => s.id === selectedId) : undefined;
    if (selected) {
      const b = shapeBounds(selected, textWidth, size.width / Math.max(1, size.height));
      ctx.save();
      ctx.strokeStyle = "#60A5FA";
      ctx.lineWidth = 1;
      ctx.setLineDash([4, 3]);
      ctx.strokeRect(b.x * size.width, b.y * size.height, b.w * size.width, b.h * size.height);
      ctx.setLineDash([]);
      ctx.fillStyle = "#FFFFFF";
      for (const corner of CORNERS) {
        const p = cornerPoint(b, corner);
        ctx.fillRect(p.x * size.width - HANDLE / 2, p.y * size.height - HANDLE / 2, HANDLE, HANDLE);
        ctx.strokeRect(
          p.x * size.width - HANDLE / 2,
          p.y * size.height - HANDLE / 2,
          HANDLE,
          HANDLE,
        );
      }
      ctx.restore();
    }
  }, [size, restingShapes, textWidth]);

  // biome-ignore lint/correctness/useExhaustiveDependencies: the shapes being edited live in a ref that follows `editing`
  useLayoutEffect(() => paint(), [paint, editing]);

  const save = useCallback(
    async (edit: Editing) => {
      const change = { at: edit.at, hold: edit.hold, shapes: edit.history.shapes };
      try {
        if (edit.drawingId && change.shapes.length === 0) await store.deleteDrawing(edit.drawingId);
        else if (edit.drawingId) await store.updateDrawing(edit.drawingId, change);
        else if (change.shapes.length > 0) await store.addDrawing(edit.clipId, change);
        else return;
        onChanged();
      } catch (error) {
        console.error("Drawing save error:", error);
        notify("Failed to save the drawing.");
      }
    },
    [store, onChanged, notify],
  );

  const leave = useCallback(() => {
    const edit = editingRef.current;
    if (!edit) return;
    gesture.current = null;
    setText(null);
    setEditing(null);
    void save(edit);
  }, [save]);

  const open = useCallback(() => {
    if (editingRef.current) return;
    const video = player.video;
    if (!video) return;
    video.pause();
    const held = playback.getSnapshot().held;
    playback.stop();
    const time = held ? held.at : video.currentTime;
    const clip = clipAt(time);
    if (!clip) {
      notify("Drawings belong to a clip: pause inside a clip to draw.");
      return;
    }
    const existing =
      held ?? drawings.get(clip.id)?.find((d) => Math.abs(d.at - time) <= SHOWN_NEAR);
    setEditing({
      clipId: clip.id,
      drawingId: existing?.id ?? null,
      at: existing?.at ?? time,
      hold: existing?.hold ?? DEFAULT_HOLD,
      history: H.startHistory(existing?.shapes ?? []),
    });
  }, [player, playback, clipAt, drawings, notify]);

  useEffect(() => player.onDraw(open), [player, open]);

  const update = useCallback((next: (h: H.History) => H.History) => {
    setEditing((edit) => (edit ? { ...edit, history: next(edit.history) } : edit));
  }, []);

  // Applies the style choices to the selected shape as well.
  const restyle = useCallback(
    (change: Partial<Pick<Shape, "color" | "width">>) => {
      update((h) => {
        const shape = h.shapes.find((s) => s.id === h.selected);
        return shape ? H.replace(h, { ...shape, ...change } as Shape) : h;
      });
    },
    [update],
  );
  const chooseColor = useCallback(
    (value: string) => {
      setColor(value);
      restyle({ color: value });
    },
    [restyle],
  );
  const chooseWidth = useCallback(
    (value: Width) => {
      setWidth(value);
      restyle({ width: value });
    },
    [restyle],
  );

  // While drawing, the layer hears every key first: the page's keys are off.
  useEffect(() => {
    if (!editing) return;
    const onKey = (event: KeyboardEvent) => {
      if (isField(event.target) && layerRef.current?.contains(event.target as Node)) return;
      if (document.querySelector("[role='dialog']")) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      const action = routeDrawingKey(event);
      switch (action.kind) {
        case "tool":
          setTool(action.tool);
          return;
        case "color":
          chooseColor(DRAWING_COLORS[action.index].value);
          return;
        case "thinner":
        case "thicker": {
          const i = WIDTHS.indexOf(width) + (action.kind === "thinner" ? -1 : 1);
          chooseWidth(WIDTHS[Math.max(0, Math.min(WIDTHS.length - 1, i))]);
          return;
        }
        case "undo":
          update(H.undo);
          return;
        case "redo":
          update(H.redo);
          return;
        case "delete":
          update(H.removeSelected);
          return;
        case "leave":
          leave();
          return;
      }
    };
    window.addEventListener("keydown", onKey, true);
    return () => window.removeEventListener("keydown", onKey, true);
  }, [editing, width, chooseColor, chooseWidth, update, leave]);

  // Play leaves drawing mode, keeping what was drawn.
  useEffect(() => {
    if (editing && !clock.paused) leave();
  }, [editing, clock.paused, leave]);

  const pointOf = (event: ReactPointerEvent): Point => {
    const rect = event.currentTarget.getBoundingClientRect();
    return {
      x: rect.width > 0 ? (event.clientX - rect.left) / rect.width : 0,
      y: rect.height > 0 ? (event.clientY - rect.top) / rect.height : 0,
    };
  };

  const commitText = () => {
    if (text && text.value.trim() !== "") {
      const shape: Shape = {
        id: newId(),
        kind: "text",
        color,
        width,
        at: text.at,
        text: text.value.replace(/\s+$/, ""),
      };
      update((h) => H.add(h, shape));
    }
    setText(null);
  };

  const onPointerDown = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const edit = editingRef.current;
    if (!edit || event.button !== 0) return;
    const p = pointOf(event);
    const style = { id: newId(), color, width };
    if (tool === "text") {
      if (text) commitText();
      else setText({ at: p, value: "" });
      return;
    }
    event.currentTarget.setPointerCapture(event.pointerId);
    if (tool === "select") {
      const h = edit.history;
      const selected = h.shapes.find((s) => s.id === h.selected);
      if (selected) {
        const bounds = shapeBounds(selected, textWidth, size.width / Math.max(1, size.height));
        const corner = CORNERS.find((c) => {
          const q = cornerPoint(bounds, c);
          return (
            Math.abs((q.x - p.x) * size.width) <= HANDLE &&
            Math.abs((q.y - p.y) * size.height) <= HANDLE
          );
        });
        if (corner) {
          gesture.current = { kind: "resize", shape: selected, bounds, corner };
          return;
        }
      }
      const hit = shapeAt(h.shapes, p, size, 6, textWidth);
      update((old) => H.select(old, hit?.id ?? null));
      if (hit) gesture.current = { kind: "move", shape: hit, from: p };
      return;
    }
    const shape: Shape =
      tool === "pen"
        ? { ...style, kind: "pen", points: [p] }
        : tool === "arrow" || tool === "line"
          ? { ...style, kind: tool, from: p, to: p }
          : { ...style, kind: tool, box: { x: p.x, y: p.y, w: 0, h: 0 } };
    gesture.current = { kind: "draw", shape };
    paint();
  };

  const onPointerMove = (event: ReactPointerEvent<HTMLCanvasElement>) => {
    const g = gesture.current;
    if (!g) return;
    const p = pointOf(event);
    if (g.kind === "draw") {
      const s = g.shape;
      if (s.kind === "pen") g.shape = { ...s, points: [...s.points, p] };
      else if (s.kind === "arrow" || s.kind === "line") g.shape = { ...s, to: p };
      else if (s.kind !== "text")
        g.shape = { ...s, box: { ...s.box, w: p.x - s.box.x, h: p.y - s.box.y } };
    } else if (g.kind === "move") {
      const original = editingRef.current?.history.shapes.find((s) => s.id === g.shape.id);
      if (original) g.shape = moveShape(original, p.x - g.from.x, p.y - g.from.y);
    } else {
      const original = editingRef.current?.history.shapes.find((s) => s.id === g.shape.id);
      g.shape = resizeShape(original ?? g.shape, g.bounds, g.corner, p);
    }
    paint();
  };

  const onPointerUp = () => {
    const g = gesture.current;
    gesture.current = null;
    if (!g) return;
    if (g.kind === "draw") {
      const b = shapeBounds(g.shape, textWidth);
      const big = g.shape.kind === "pen" || Math.hypot(b.w * size.width, b.h * size.height) >= 4;
      if (big) update((h) => H.add(h, g.shape));
      else paint();
    } else {
      update((h) => H.replace(h, g.shape));
    }
  };

  const heldSeconds = editing?.hold ?? DEFAULT_HOLD;
  const canDraw = clock.paused && player.getSnapshot().hasVideo && !editing;

  return (
    <div
      ref={layerRef}
      className={`tv-drawing${editing ? " is-editing" : ""}`}
      data-testid="drawing-layer"
    >
      <canvas
        ref={canvasRef}
        className="tv-drawing-canvas"
        data-testid="drawing-canvas"
        data-shapes={(editing ? editing.history.shapes : restingShapes).length}
        style={{ cursor: editing ? (tool === "select" ? "default" : "crosshair") : undefined }}
        onPointerDown={onPointerDown}
        onPointerMove={onPointerMove}
        onPointerUp={onPointerUp}
        onPointerCancel={onPointerUp}
      />
      {text && editing && (
        <textarea
          // biome-ignore lint/a11y/noAutofocus: the text box opens where the user clicked, to type in
          autoFocus
          className="tv-drawing-text"
          data-testid="drawing-text"
          aria-label="Text on the picture"
          style={{
            left: text.at.x * size.width,
            top: text.at.y * size.height,
            color,
            fontSize: textPixels(width, size),
          }}
          value={text.value}
          onChange={(event) => setText({ ...text, value: event.target.value })}
          onBlur={commitText}
          onKeyDown={(event: ReactKeyboardEvent<HTMLTextAreaElement>) => {
            event.stopPropagation();
            if (event.key === "Escape") setText(null);
            else if (event.key === "Enter" && !event.shiftKey) {
              event.preventDefault();
              commitText();
            }
          }}
        />
      )}
      {canDraw && (
        <div className="tv-drawing-open-row">
          <button
            type="button"
            className="tv-drawing-open"
            data-testid="draw-button"
            title="Draw on the paused picture (D)"
            onClick={open}
          >
            ✎ Draw
          </button>
          {onSaveFrame && (
            <button
              type="button"
              className="tv-drawing-open"
              data-testid="save-frame"
              title="Save the picture with its drawing as a PNG file"
              onClick={() => onSaveFrame(player.time(), restingShapes)}
            >
              Save frame…
            </button>
          )}
        </div>
      )}
      {editing && (
        <div className="tv-drawing-bar" data-testid="drawing-bar">
          <fieldset className="tv-drawing-group" aria-label="Tools">
            {TOOLS.map((t) => (
              <button
                key={t.tool}
                type="button"
                className={`tv-drawing-tool${tool === t.tool ? " is-on" : ""}`}
                title={t.title}
                aria-label={t.title}
                aria-pressed={tool === t.tool}
                data-testid={`draw-tool-${t.tool}`}
                onClick={() => setTool(t.tool)}
              >
                {t.label}
              </button>
            ))}
          </fieldset>
          <fieldset className="tv-drawing-group" aria-label="Colours">
            {DRAWING_COLORS.map((c, i) => (
              <button
                key={c.value}
                type="button"
                className={`tv-drawing-color${color === c.value ? " is-on" : ""}`}
                title={`${c.name} (${i + 1})`}
                aria-label={c.name}
                aria-pressed={color === c.value}
                data-testid={`draw-color-${i + 1}`}
                style={{ background: c.value }}
                onClick={() => chooseColor(c.value)}
              />
            ))}
          </fieldset>
          <fieldset className="tv-drawing-group" aria-label="Widths">
            {WIDTHS.map((w) => (
              <button
                key={w}
                type="button"
                className={`tv-drawing-tool tv-drawing-width--${w}${width === w ? " is-on" : ""}`}
                title={`${WIDTH_TITLES[w]} ([ ])`}
                aria-label={WIDTH_TITLES[w]}
                aria-pressed={width === w}
                data-testid={`draw-width-${w}`}
                onClick={() => chooseWidth(w)}
              >
                <span />
              </button>
            ))}
          </fieldset>
          <div className="tv-drawing-group">
            <button
              type="button"
              className="tv-drawing-tool"
              title="Undo (Ctrl+Z)"
              aria-label="Undo"
              onClick={() => update(H.undo)}
            >
              ↶
            </button>
            <button
              type="button"
              className="tv-drawing-tool"
              title="Redo (Ctrl+Shift+Z)"
              aria-label="Redo"
              onClick={() => update(H.redo)}
            >
              ↷
            </button>
            <button
              type="button"
              className="tv-drawing-tool"
              title="Delete the selected shape (Delete)"
              aria-label="Delete shape"
              onClick={() => update(H.removeSelected)}
            >
              ⌫
            </button>
            <button
              type="button"
              className="tv-drawing-text-button"
              data-testid="draw-clear"
              onClick={() => update(H.clear)}
            >
              Clear
            </button>
          </div>
          <label
            className="tv-drawing-hold"
            title="How long the picture holds with the drawing (0: over the moving picture to the clip's end)"
          >
            Hold
            <input
              type="number"
              min={0}
              max={60}
              step={0.5}
              data-testid="draw-hold"
              value={heldSeconds}
              onChange={(event) => {
                const value = Number(event.target.value);
                if (Number.isFinite(value) && value >= 0 && value <= 60) {
                  setEditing((edit) => (edit ? { ...edit, hold: value } : edit));
                }
              }}
              onKeyDown={(event) => {
                event.stopPropagation();
                if (event.key === "Escape" || event.key === "Enter") event.currentTarget.blur();
              }}
            />
            s
          </label>
          {onSaveFrame && (
            <button
              type="button"
              className="tv-drawing-text-button"
              data-testid="draw-save-frame"
              title="Save the picture with this drawing as a PNG file"
              onClick={() => onSaveFrame(editing.at, editing.history.shapes)}
            >
              Save frame…
            </button>
          )}
          <button type="button" className="tv-drawing-save" data-testid="draw-save" onClick={leave}>
            Save
          </button>
        </div>
      )}
    </div>
  );
}
