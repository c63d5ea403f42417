// The video analysis page: watch one video, tag clips in it, and play, edit, delete and
// filter them. Reached from a project's video; "Back to Competition" goes one step back.

import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  useSyncExternalStore,
} from "react";
import { useNavigate, useParams } from "react-router-dom";
import type { Clip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { listVideoDrawings } from "../../data/drawings";
import { listVideoClipLabels } from "../../data/labels";
import { useLibraryChanges } from "../../hooks/useLibraryChanges";
import { messageBox } from "../../widgets/dialogs";
import { DrawingLayer } from "../../widgets/drawing/DrawingLayer";
import { LoadingView } from "../../widgets/LoadingView";
import type { TransportAction } from "../../widgets/player/transportKeys";
import { usePlayer } from "../../widgets/player/usePlayer";
import type { TimelineLane } from "../../widgets/timeline";
import { filterClips, timelineLanes } from "../clips-shared/filter";
import { frameSaver } from "../clips-shared/frameSaver";
import { LabelTicks, tickedLabelsText } from "../clips-shared/LabelTicks";
import { NO_TICKS, toggleLabelTick } from "../clips-shared/labelFilter";
import { clipCovering, drawingStore, useDrawings } from "../clips-shared/useDrawings";
import { useLabels } from "../clips-shared/useLabels";
import { ExchangeButtons } from "../exchange/ExchangeButtons";
import { ImportPreview } from "../exchange/ImportPreview";
import { useTimelineExchange } from "../exchange/useTimelineExchange";
import { AnalysisController } from "./analysisController";
import { ClipColumn } from "./ClipColumn";
import { CodeNotice } from "./codes/CodeNotice";
import { CodePanel } from "./codes/CodePanel";
import { placeClip } from "./codes/codeRules";
import { codeShortcutRows } from "./codes/codeShortcuts";
import { useCodes } from "./codes/useCodes";
import { EditForm } from "./EditForm";
import type { KeyAction } from "./keyRouting";
import { EditLabels } from "./labels/EditLabels";
import { LabelPanel } from "./labels/LabelPanel";
import { useLabelPanel, useVisitClips } from "./labels/useLabelPanel";
import { PlayerArea } from "./PlayerArea";
import { TimelineStrip } from "./TimelineStrip";
import { TopBar } from "./TopBar";
import { sqliteNow } from "./tagging";
import { useAnalysisData } from "./useAnalysisData";
import { useClipChanges } from "./useClipChanges";
import { type ShortcutTarget, useShortcuts } from "./useShortcuts";
import { useTagging } from "./useTagging";
import "../../widgets/widgets.css";
import "../fields.css";
import "./analysis.css";

// A new video id starts the page afresh, and so does an import, which may bring clip types
// and colours as well as clips.
export default function AnalysisPage() {
  const { videoId = "" } = useParams();
  const [imports, setImports] = useState(0);
  return (
    <AnalysisView
      key={`${videoId}:${imports}`}
      videoId={videoId}
      onImported={() => setImports((n) => n + 1)}
    />
  );
}

const LIVE_TABLES = ["clips", "clip_labels", "labels", "label_groups", "clip_drawings"];

function AnalysisView({ videoId, onImported }: { videoId: string; onImported: () => void }) {
  const navigate = useNavigate();
  // The page's one player, and the controller that plays the video's clips in it.
  const [controller] = useState(() => new AnalysisController());
  const player = usePlayer({
    seek: (seconds) => controller.seek(seconds),
    togglePlay: () => controller.togglePlay(),
    loop: (on) => controller.setLoop(on),
  });
  const playback = useSyncExternalStore(controller.subscribe, controller.getSnapshot);

  // The clip types, the clips and their labels. When the clip types arrive, all are shown.
  const [selection, setSelection] = useState<number[]>([]);
  const data = useAnalysisData(videoId, (types: ClipType[]) => {
    setSelection(types.map((type) => type.id));
  });
  const { clipTypes, clips, reloadClips, patchClips } = data;
  const loadClipLabels = useCallback(() => listVideoClipLabels(videoId), [videoId]);
  const labels = useLabels(loadClipLabels);
  const { labelsOf } = labels;
  const [labelTicks, setLabelTicks] = useState(NO_TICKS);
  const loadDrawings = useCallback(() => listVideoDrawings(videoId), [videoId]);
  const { drawings, reload: reloadDrawings, countOf: drawingCountOf } = useDrawings(loadDrawings);
  const saveFrameOf = useMemo(() => frameSaver(player), [player]);
  const playingClip = useMemo(
    () => clips.find((clip) => clip.id === playback.currentId) ?? null,
    [clips, playback.currentId],
  );
  const clipAt = useCallback(
    (time: number) => clipCovering(clips, time, playingClip),
    [clips, playingClip],
  );
  const shown = useMemo(
    () => filterClips(clips, selection, [], { ticks: labelTicks, labelsOf }),
    [clips, selection, labelTicks, labelsOf],
  );

  // Clips made here: by the code keys and by the tagging bar. Ctrl+Z takes back the newest of
  // them; the label panel acts on the clip last stored or chosen.
  const visit = useVisitClips();
  const codes = useCodes(videoId, clipTypes, player, {
    add: (clip) => {
      patchClips((list) => placeClip(list, clip));
      visit.stored(clip.id);
    },
    remove: (id) => {
      patchClips((list) => list.filter((clip) => clip.id !== id));
      visit.forget(id);
    },
    reload: reloadClips,
    find: (id) => clips.find((clip) => clip.id === id),
  });
  const tagging = useTagging(videoId, player, clipTypes, reloadClips, {
    sending: codes.track,
    add: (id, clip) => {
      const type = clipTypes.find((t) => t.id === clip.clipTypeId);
      if (!type) return;
      patchClips((list) =>
        placeClip(list, {
          id,
          video_id: clip.videoId,
          clip_type_id: type.id,
          type_name: type.name,
          sort_order: type.sort_order,
          start: clip.start,
          end: clip.end,
          note: clip.note,
          created_at: sqliteNow(),
        }),
      );
    },
    stored: visit.stored,
  });
  // The loop repeats between the START and END marks.
  useEffect(
    () => controller.setMarks(tagging.start, tagging.end),
    [controller, tagging.start, tagging.end],
  );
  const codeKeys = useMemo(
    () => new Set(codes.codes.flatMap((code) => (code.hotkey === null ? [] : [code.hotkey]))),
    [codes.codes],
  );
  const keyShortcuts = useMemo(
    () =>
      codeShortcutRows(
        codes.codes,
        (id) => clipTypes.find((type) => type.id === id)?.name,
        labels.set,
      ),
    [codes.codes, clipTypes, labels.set],
  );
  const labelPanel = useLabelPanel(labels, clips, codeKeys, visit.ids);

  // Editing and deleting a clip. A deleted clip is neither labelled nor taken back any more.
  const { forget: forgetVisited } = visit;
  const { forget: forgetMade } = codes;
  const forgetDeleted = useCallback(
    (id: string) => {
      forgetVisited(id);
      forgetMade(id);
    },
    [forgetVisited, forgetMade],
  );
  const { edit, editLabels, setEditLabels, startEdit, remove } = useClipChanges({
    clipTypes,
    labels,
    reloadClips,
    forgetStored: forgetDeleted,
  });

  // What another analyst changed in a team library is read again in place.
  const reloadLabels = labels.reload;
  useLibraryChanges(LIVE_TABLES, (changed) => {
    if (changed.has("clips")) reloadClips();
    if (changed.has("clips") || changed.has("clip_drawings")) reloadDrawings();
    if (!changed.has("clip_drawings") || changed.size > 1) reloadLabels();
  });

  const exchange = useTimelineExchange({
    videoId,
    videoName: data.video?.name ?? "",
    clipTypes,
    shown,
    colorOf: codes.colorOf,
    labels,
    duration: () => player.video?.duration || playback.duration,
    imported: onImported,
  });
  // Every selected clip type has a lane, also one without clips.
  const { colorOf } = codes;
  const lanes = useMemo(
    () =>
      timelineLanes(clipTypes, selection, shown, true).map((lane) => ({
        ...lane,
        color: colorOf(lane.id as number),
      })),
    [clipTypes, selection, shown, colorOf],
  );

  // Playing clips: the cards, the left column's button and the timeline.
  const playShown = () => {
    // The application's fixed text: without the full stop the playback page's has.
    if (!controller.playList(shown)) messageBox("No clips to play");
  };
  const playClip = useCallback((clip: Clip) => controller.playClip(clip), [controller]);
  // A card's "Go to start" and a click on a clip's bar; both choose the clip.
  const { chose } = visit;
  const goToStart = useCallback(
    (clip: Clip) => {
      chose(clip.id);
      controller.goToStart(clip);
    },
    [controller, chose],
  );
  const choose = useCallback((clip: Clip) => chose(clip.id), [chose]);
  const seek = useCallback(
    (seconds: number, scrubbing = false) => controller.seek(seconds, scrubbing),
    [controller],
  );
  const playLane = useCallback(
    (lane: TimelineLane<Clip>) => controller.playList(lane.clips),
    [controller],
  );

  // The window-wide keys act on whatever the page holds at the moment of the press.
  const shortcuts = useRef<ShortcutTarget>({ isEditing: () => false, run: () => {} });
  const actions: Partial<Record<KeyAction, () => void>> = {
    save: tagging.save,
    "mark-start": tagging.markStart,
    "mark-end": tagging.markEnd,
    "cancel-edit": edit.cancel,
  };
  useLayoutEffect(() => {
    shortcuts.current = {
      isEditing: edit.isEditing,
      // Every other key is the player's transport.
      run: (action) => {
        const own = actions[action];
        if (own) own();
        else player.run(action as TransportAction);
      },
    };
  });
  useShortcuts(shortcuts);

  const ready = data.video !== null && data.streamUrl !== "";
  return (
    <div className="an-page" data-page="analysis">
      {/* "Video Analizi" is the application's fixed (Turkish) title while the video loads. */}
      <TopBar title={data.video?.name ?? "Video Analizi"} onBack={() => navigate(-1)}>
        {ready && (
          <ExchangeButtons
            busy={exchange.busy}
            onExportTimeline={exchange.exportTimeline}
            onImportTimeline={exchange.importer.start}
            status={exchange.importer.progress}
            onExportCsv={exchange.exportCsv}
          />
        )}
      </TopBar>
      {exchange.importer.prepared && (
        <ImportPreview
          path={exchange.importer.prepared.path}
          plan={exchange.importer.prepared.plan}
          skipDuplicates={exchange.importer.skipDuplicates}
          onSkipDuplicates={exchange.importer.setSkipDuplicates}
          busy={exchange.importer.busy}
          onConfirm={exchange.importer.confirm}
          onClose={exchange.importer.close}
        />
      )}
      {ready ? (
        <>
          <div className="an-main">
            <ClipColumn
              clipTypes={clipTypes}
              selection={selection}
              onSelection={setSelection}
              labelTicks={
                <LabelTicks
                  set={labels.set}
                  ticks={labelTicks}
                  onToggle={(groupId, labelId) =>
                    setLabelTicks((ticks) => toggleLabelTick(ticks, groupId, labelId))
                  }
                  onClear={() => setLabelTicks(NO_TICKS)}
                />
              }
              labelTicksText={tickedLabelsText(labels.set, labelTicks)}
              labelList={labels.labelList}
              labelGroups={labels.set.groups}
              drawingCountOf={drawingCountOf}
              shown={shown}
              colorOf={colorOf}
              currentId={playback.currentId}
              chosenId={labelPanel.target?.id ?? null}
              editedId={edit.editedId}
              editForm={
                <EditForm
                  clipTypes={clipTypes}
                  fields={edit.fields}
                  onField={edit.setField}
                  onSave={edit.save}
                  onCancel={edit.cancel}
                  labels={
                    <EditLabels set={labels.set} chosen={editLabels} onChange={setEditLabels} />
                  }
                />
              }
              onPlayShown={playShown}
              onPlay={playClip}
              onGoToStart={goToStart}
              onEdit={startEdit}
              onDelete={remove}
              onChoose={choose}
            />
            <PlayerArea
              player={player}
              controller={controller}
              streamUrl={data.streamUrl}
              videoPath={data.videoPath}
              clipTypes={clipTypes}
              tagging={tagging}
              keyShortcuts={keyShortcuts}
              overlay={
                <DrawingLayer
                  player={player}
                  playing={playingClip}
                  drawings={drawings}
                  clipAt={clipAt}
                  store={drawingStore}
                  onChanged={reloadDrawings}
                  notify={messageBox}
                  onSaveFrame={saveFrameOf}
                />
              }
            >
              <CodePanel
                clipTypes={clipTypes}
                codes={codes.codes}
                open={codes.open}
                playHead={controller.playHead}
                onPress={codes.press}
              />
              <LabelPanel set={labels.set} labelsOf={labelsOf} panel={labelPanel} />
            </PlayerArea>
          </div>
          <TimelineStrip
            playHead={controller.playHead}
            duration={playback.duration}
            lanes={lanes}
            hasClipTypes={clipTypes.length > 0}
            shownClipCount={shown.length}
            nowPlaying={playback.nowPlaying}
            onSeek={seek}
            onGoToClip={goToStart}
            onPlayAll={() => controller.playList(shown)}
            onPlayLane={playLane}
            drawingCount={drawingCountOf}
          />
          <CodeNotice notice={codes.notice} />
        </>
      ) : (
        <div className="an-loading">
          <LoadingView text="Loading video..." />
        </div>
      )}
    </div>
  );
}
