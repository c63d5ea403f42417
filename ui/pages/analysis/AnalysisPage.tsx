// The video analysis page: watch one video, tag clips in it, and play, edit, delete and
// filter them. Reached from a project's video; "Back to Competition" goes one step back.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { useNavigate, useParams } from "react-router-dom";
import { type Clip, type ClipChange, deleteClip, UPDATE_CLIP, updateClip } from "../../data/clips";
import type { ClipType } from "../../data/clipTypes";
import { listVideoClipLabels, setClipLabels } from "../../data/labels";
import { askDialog, messageBox } from "../../widgets/dialogs";
import { LoadingView } from "../../widgets/LoadingView";
import type { TransportAction } from "../../widgets/player/transportKeys";
import { useTransport } from "../../widgets/player/useTransport";
import { useVideoFacts } from "../../widgets/player/videoFacts";
import type { TimelineLane } from "../../widgets/timeline";
import type { EditTexts } from "../clips-shared/editForm";
import { filterClips, timelineLanes } from "../clips-shared/filter";
import { LabelTicks, tickedLabelsText } from "../clips-shared/LabelTicks";
import { NO_TICKS, toggleLabelTick } from "../clips-shared/labelFilter";
import { useClipEdit } from "../clips-shared/useClipEdit";
import { useLabels } from "../clips-shared/useLabels";
import { ExchangeButtons } from "../exchange/ExchangeButtons";
import { ImportPreview } from "../exchange/ImportPreview";
import { useTimelineExchange } from "../exchange/useTimelineExchange";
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
import { useLabelPanel } from "./labels/useLabelPanel";
import { PlayerArea } from "./PlayerArea";
import { TimelineStrip } from "./TimelineStrip";
import { TopBar } from "./TopBar";
import { sqliteNow } from "./tagging";
import { createTimeStore } from "./timeStore";
import { useAnalysisData } from "./useAnalysisData";
import { useMarkLoop } from "./useMarkLoop";
import { usePlayback } from "./usePlayback";
import { type ShortcutTarget, useShortcuts } from "./useShortcuts";
import { useTagging } from "./useTagging";
import "../../widgets/widgets.css";
import "../fields.css";
import "./analysis.css";

const EDIT_TEXTS: EditTexts = {
  noClipType: "Please select a clip type.",
  notNumbers: "START and END must be numeric.",
  endNotAfterStart: "END must be greater than START.",
  failed: "Could not update clip.",
};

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

function AnalysisView({ videoId, onImported }: { videoId: string; onImported: () => void }) {
  const navigate = useNavigate();
  const videoRef = useRef<HTMLVideoElement>(null);
  const [playHead] = useState(() => createTimeStore());
  const [duration, setDuration] = useState(0);
  const [selection, setSelection] = useState<number[]>([]);

  // When the clip types arrive: the first is the tagging type, and all are shown.
  const data = useAnalysisData(videoId, (types: ClipType[]) => {
    tagging.setClipTypeId(types[0].id);
    setSelection(types.map((type) => type.id));
  });
  const { clipTypes, clips, reloadClips, patchClips } = data;
  const loadClipLabels = useCallback(() => listVideoClipLabels(videoId), [videoId]);
  const labels = useLabels(loadClipLabels);
  const [labelTicks, setLabelTicks] = useState(NO_TICKS);
  // The labels chosen in the edit form; stored with the clip's own change.
  const [editLabels, setEditLabels] = useState<string[]>([]);
  const editLabelsRef = useRef(editLabels);
  editLabelsRef.current = editLabels;
  const hasLabels = labels.set.labels.length > 0;
  const tagging = useTagging(videoId, videoRef, reloadClips, (id) => labelPanel.stored(id), {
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
  });
  const clipTypeIds = useMemo(() => clipTypes.map((type) => type.id), [clipTypes]);
  const edit = useClipEdit({
    texts: EDIT_TEXTS,
    clipTypeIds,
    update: hasLabels
      ? (id: string, change: ClipChange) =>
          setClipLabels(id, editLabelsRef.current, [
            {
              query: UPDATE_CLIP,
              values: [change.clipTypeId, change.start, change.end, change.note, id],
            },
          ])
      : updateClip,
    saved: () => {
      reloadClips();
      labels.reload();
    },
  });
  const labelsOf = labels.labelsOf;
  const openEdit = edit.open;
  const startEdit = useCallback(
    (clip: Clip) => {
      openEdit(clip);
      setEditLabels([...(labelsOf.get(clip.id) ?? [])]);
    },
    [openEdit, labelsOf],
  );
  const playback = usePlayback(videoRef, playHead);
  const facts = useVideoFacts(data.videoPath);
  const transport = useTransport(videoRef, {
    frameRate: facts?.frameRate ?? null,
    seek: playback.seek,
    togglePlay: playback.togglePlay,
  });
  // The loop repeats between the START and END marks.
  useMarkLoop(videoRef, transport.loop, tagging.start, tagging.end, playback.seek);
  const codes = useCodes(videoId, clipTypes, videoRef, {
    add: (clip) => {
      patchClips((list) => placeClip(list, clip));
      labelPanel.stored(clip.id);
    },
    remove: (id) => {
      patchClips((list) => list.filter((clip) => clip.id !== id));
      labelPanel.forget(id);
    },
    reload: reloadClips,
  });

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
  const labelPanel = useLabelPanel(labels, clips, codeKeys);

  const shown = useMemo(
    () => filterClips(clips, selection, [], { ticks: labelTicks, labelsOf }),
    [clips, selection, labelTicks, labelsOf],
  );
  const exchange = useTimelineExchange({
    videoId,
    videoName: data.video?.name ?? "",
    clipTypes,
    shown,
    colorOf: codes.colorOf,
    labels,
    duration: () => videoRef.current?.duration || duration,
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

  const playShown = () => {
    // The application's fixed text: without the full stop the playback page's has.
    if (!playback.playList(shown)) messageBox("No clips to play");
  };
  const playLane = useCallback(
    (lane: TimelineLane<Clip>) => playback.playList(lane.clips),
    [playback],
  );

  // Kept from render to render, so the clip cards are not all drawn again on every change of
  // the list.
  const closeEdit = edit.close;
  const reloadLabels = labels.reload;
  const forgetStored = labelPanel.forget;
  const remove = useCallback(
    async (clip: Clip) => {
      let yes = false;
      try {
        yes = await askDialog("Are you sure you want to delete this clip?", {
          title: "Delete Clip",
          kind: "warning",
        });
      } catch (error) {
        console.error("Clip delete error", error);
      }
      if (!yes) return;
      try {
        await deleteClip(clip.id);
      } catch (error) {
        console.error("Clip delete error", error);
        messageBox("Could not delete clip.");
        return;
      }
      // A form open on the deleted clip has nothing left to edit.
      closeEdit(clip.id);
      forgetStored(clip.id);
      reloadClips();
      reloadLabels();
    },
    [closeEdit, reloadClips, reloadLabels, forgetStored],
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
        else transport.run(action as TransportAction);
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
              shown={shown}
              colorOf={colorOf}
              currentId={playback.currentId}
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
              onPlay={playback.playClip}
              onGoToStart={playback.goToStart}
              onEdit={startEdit}
              onDelete={remove}
            />
            <PlayerArea
              videoRef={videoRef}
              streamUrl={data.streamUrl}
              videoPath={data.videoPath}
              transport={transport}
              clipTypes={clipTypes}
              tagging={tagging}
              onDuration={setDuration}
              onTimeUpdate={playback.onTimeUpdate}
              onEnded={playback.onEnded}
              keyShortcuts={keyShortcuts}
            >
              <CodePanel
                clipTypes={clipTypes}
                codes={codes.codes}
                open={codes.open}
                playHead={playHead}
                onPress={codes.press}
              />
              <LabelPanel set={labels.set} labelsOf={labelsOf} panel={labelPanel} />
            </PlayerArea>
          </div>
          <TimelineStrip
            playHead={playHead}
            duration={duration}
            lanes={lanes}
            hasClipTypes={clipTypes.length > 0}
            shownClipCount={shown.length}
            nowPlaying={playback.nowPlaying}
            onSeek={playback.seek}
            onGoToClip={playback.goToStart}
            onPlayAll={() => playback.playList(shown)}
            onPlayLane={playLane}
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
