// The project playback page: every clip of the project's videos in one player, one after
// another across videos; filtered, hidden, reordered and stored as playlists; exported as one
// highlight video.

import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useReducer,
  useRef,
  useState,
} from "react";
import { useParams } from "react-router-dom";
import type { ProjectClip } from "../../data/clips";
import { listProjectClips, updateClip } from "../../data/clips";
import { listClipTypes } from "../../data/clipTypes";
import { listProjectDrawings } from "../../data/drawings";
import { listProjectClipLabels } from "../../data/labels";
import { useLibraryChanges } from "../../hooks/useLibraryChanges";
import { Button } from "../../widgets/Button";
import { messageBox } from "../../widgets/dialogs";
import { PlayIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { PageFrame } from "../../widgets/PageFrame";
import { usePlayer } from "../../widgets/player/usePlayer";
import { useTransportKeys } from "../../widgets/player/useTransportKeys";
import type { EditTexts } from "../clips-shared/editForm";
import { timelineLanes } from "../clips-shared/filter";
import { LabelTicks, tickedLabelsText } from "../clips-shared/LabelTicks";
import { withLabelNotes } from "../clips-shared/labelText";
import { useClipEdit } from "../clips-shared/useClipEdit";
import { useDrawings } from "../clips-shared/useDrawings";
import { useLabels } from "../clips-shared/useLabels";
import { useTypeColors } from "../clips-shared/useTypeColors";
import { ExchangeButtons } from "../exchange/ExchangeButtons";
import { usePlaybackExchange } from "../exchange/usePlaybackExchange";
import { FilterButton, FilterPanel } from "./ClipFilter";
import { ClipList } from "./ClipList";
import { EditForm } from "./EditForm";
import { ExportControls } from "./export/ExportControls";
import { exportEngineFor } from "./export/exportFlow";
import { useHighlightExport } from "./export/useHighlightExport";
import {
  type ArrangeAction,
  arrange,
  baseList,
  EMPTY_ARRANGEMENT,
  shownClips,
} from "./model/arrangement";
import { PlaybackController } from "./model/playbackController";
import { PlaybackTimeline } from "./PlaybackTimeline";
import { PlayerCard } from "./PlayerCard";
import { pageStorage, rememberChoice, reopenChoice } from "./playlists/lastChoice";
import { ORIGINAL } from "./playlists/original";
import { PlaylistControls } from "./playlists/PlaylistControls";
import { type PageView, usePlaylists } from "./playlists/usePlaylists";
import { SummaryPanel } from "./summary/SummaryPanel";
import { useSummary } from "./summary/useSummary";
import "./playback.css";

const EDIT_TEXTS: EditTexts = {
  noClipType: "Please select a clip type.",
  notNumbers: "START and END must be numbers.",
  endNotAfterStart: "END must be greater than START.",
  failed: "Failed to update clip.",
};

// A new project id starts the page afresh.
const LIVE_TABLES = [
  "clips",
  "clip_labels",
  "labels",
  "label_groups",
  "clip_drawings",
  "videos",
  "project_videos",
  "project_playlists",
  "project_playlist_items",
];

export default function PlaybackPage() {
  const { id = "" } = useParams();
  return <PlaybackScreen key={id} projectId={id} />;
}

function PlaybackScreen({ projectId }: { projectId: string }) {
  const [arrangement, dispatch] = useReducer(arrange, EMPTY_ARRANGEMENT);
  const [loading, setLoading] = useState(true);
  const [filterOpen, setFilterOpen] = useState(false);
  // The page's one player, and the controller that plays the project's clips in it; the loop
  // repeats the current clip.
  const [controller] = useState(() => new PlaybackController());
  const player = usePlayer({
    seek: (seconds) => controller.seek(seconds),
    loop: (on) => controller.setLoop(on),
  });
  useTransportKeys(player);
  const shown = useMemo(() => shownClips(arrangement), [arrangement]);
  const loadClipLabels = useCallback(() => listProjectClipLabels(projectId), [projectId]);
  const labels = useLabels(loadClipLabels);
  const loadDrawings = useCallback(() => listProjectDrawings(projectId), [projectId]);
  const drawings = useDrawings(loadDrawings);
  useEffect(() => {
    dispatch({ type: "labelsLoaded", labelsOf: labels.labelsOf });
  }, [labels.labelsOf]);
  const summary = useSummary(arrangement, shown, labels.set, dispatch);
  // A change in the filter controls.
  const { filterChanged } = summary;
  const filterBy = useCallback(
    (action: ArrangeAction) => {
      filterChanged();
      dispatch(action);
    },
    [filterChanged],
  );
  // Only clip types with shown clips have a lane, its clips in loaded order. The lanes follow
  // what is shown, not its order: a drop or a playlist with the same clips shown leaves the
  // timeline as it is.
  const colorOf = useTypeColors(arrangement.clipTypes);
  const { clips, clipTypes, filter, hidden, labelTicks, labelsOf } = arrangement;
  const lanes = useMemo(() => {
    const inLoadedOrder = baseList({ clips, filter, hidden, labelTicks, labelsOf });
    return timelineLanes(clipTypes, filter, inLoadedOrder, false).map((lane) => ({
      ...lane,
      color: colorOf(lane.id as number),
    }));
  }, [clips, clipTypes, filter, hidden, labelTicks, labelsOf, colorOf]);

  // What the playlist operations read when they run.
  const view = useRef<PageView>({ arrangement, shown });
  useLayoutEffect(() => {
    view.current = { arrangement, shown };
  });
  const playlists = usePlaylists(projectId, view, dispatch);
  const exporter = useHighlightExport(projectId);
  const listPlaylists = playlists.list;
  const choosePlaylist = playlists.choose;
  // Set once the page has reopened on the playlist last chosen here; from then on every
  // choice is remembered.
  const [reopened, setReopened] = useState(false);

  // The three loads, side by side.
  useEffect(() => {
    let alive = true;
    const typesLoad = listClipTypes()
      .then((clipTypes) => alive && dispatch({ type: "clipTypesLoaded", clipTypes }))
      .catch((error) => console.error("Clip types load error:", error));
    const clipsLoad = listProjectClips(projectId)
      .then((clips) => alive && dispatch({ type: "clipsLoaded", clips }))
      .catch((error) => {
        console.error("Project clips load error:", error);
        messageBox("Failed to load project clips.");
      })
      .finally(() => alive && setLoading(false));
    const playlistsLoad = listPlaylists();
    // Once all three are there, the page goes back to the playlist last chosen for this
    // competition, unless the user has chosen one meanwhile.
    Promise.all([typesLoad, clipsLoad, playlistsLoad]).then(async ([, , listed]) => {
      if (!alive) return;
      const reopen = reopenChoice(pageStorage(), projectId, listed ?? []);
      if (reopen !== ORIGINAL && view.current.arrangement.chosen === ORIGINAL) {
        await choosePlaylist(reopen);
      }
      if (alive) setReopened(true);
    });
    return () => {
      alive = false;
    };
  }, [projectId, listPlaylists, choosePlaylist]);

  useEffect(() => {
    if (reopened) rememberChoice(pageStorage(), projectId, arrangement.chosen);
  }, [reopened, projectId, arrangement.chosen]);

  // Read again in place after a stored edit: no loading view, and the player keeps its video
  // and position.
  const reloadInPlace = async () => {
    try {
      const clips = await listProjectClips(projectId);
      dispatch({ type: "clipsLoaded", clips });
      controller.refresh(clips);
      labels.reload();
    } catch (error) {
      console.error("Project clips load error:", error);
      messageBox("Failed to load project clips.");
    }
  };
  const edit = useClipEdit({
    texts: EDIT_TEXTS,
    update: updateClip,
    saved: reloadInPlace,
  });
  // What another analyst changed in a team library is read again in place.
  const reloadDrawings = drawings.reload;
  useLibraryChanges(LIVE_TABLES, (changed) => {
    if (
      ["clips", "clip_labels", "labels", "label_groups", "videos", "project_videos"].some((t) =>
        changed.has(t),
      )
    ) {
      reloadInPlace();
    }
    if (changed.has("clips") || changed.has("clip_drawings")) reloadDrawings();
    if (changed.has("project_playlists") || changed.has("project_playlist_items")) listPlaylists();
  });
  const startEdit = edit.open;

  // The cards' actions keep their identity, so a card is drawn again only when it changes.
  const playClip = useCallback((clip: ProjectClip) => controller.playClip(clip), [controller]);
  const goToClip = useCallback((clip: ProjectClip) => controller.goTo(clip), [controller]);
  const hideClip = useCallback(
    (clip: ProjectClip) => dispatch({ type: "hide", clipId: clip.id }),
    [],
  );
  const reorderClips = useCallback(
    (activeId: string, overId: string) => dispatch({ type: "reorder", activeId, overId }),
    [],
  );

  const playAll = useCallback(() => controller.playList(shown), [controller, shown]);
  const exchange = usePlaybackExchange(shown, arrangement.clipTypes, colorOf, labels);

  // The edit form for the card that shows it. Kept from render to render while the form does
  // not change, so that a change elsewhere on the page (the summary opening, a playlist
  // choice) does not draw the whole list again.
  const editRef = useRef(edit);
  editRef.current = edit;
  const { editedId, fields: editFields, setField, cancel: cancelEdit } = edit;
  const editFormFor = useCallback(
    (clip: ProjectClip) =>
      clip.id === editedId ? (
        <EditForm
          clipTypes={arrangement.clipTypes}
          fields={editFields}
          onField={setField}
          onSave={() => editRef.current.save()}
          onCancel={cancelEdit}
        />
      ) : null,
    [editedId, editFields, arrangement.clipTypes, setField, cancelEdit],
  );

  if (loading) {
    return (
      <div data-page="playback" className="tv-page">
        <div className="tv-page-content">
          <LoadingView text="Loading clips..." />
        </div>
      </div>
    );
  }

  return (
    <div data-page="playback" style={{ display: "contents" }}>
      <PageFrame
        title="Competition Clips"
        subtitle="Play, organize and export your highlight clips"
        back={{ label: "Back to Competition", to: `/projects/${projectId}` }}
        actions={
          <>
            <Button icon={<PlayIcon />} onClick={playAll} disabled={shown.length === 0}>
              {`Play All (${shown.length})`}
            </Button>
            <ExportControls
              quality={exporter.quality}
              onQuality={exporter.setQuality}
              includeNotes={exporter.includeNotes}
              onIncludeNotes={exporter.setIncludeNotes}
              engine={exportEngineFor(
                exporter.includeNotes ? withLabelNotes(shown, labels.labelList) : shown,
                { quality: exporter.quality, includeNotes: exporter.includeNotes },
              )}
              // With subtitles, a labelled clip's subtitle is its note followed by its labels.
              onExport={() =>
                exporter.start(
                  exporter.includeNotes ? withLabelNotes(shown, labels.labelList) : shown,
                  drawings.drawings,
                )
              }
              onExportClips={() =>
                exporter.startClips(
                  exporter.includeNotes ? withLabelNotes(shown, labels.labelList) : shown,
                  drawings.drawings,
                )
              }
            />
          </>
        }
      >
        {/* The player and its timeline beside the list and its controls, so the first screen
            shows the clips and the playlists as well as the player. */}
        <div className="pb-body">
          <div className="pb-stage">
            <PlayerCard
              controller={controller}
              player={player}
              clips={arrangement.clips}
              drawings={drawings}
            />
            <PlaybackTimeline
              controller={controller}
              lanes={lanes}
              hasClipTypes={arrangement.clipTypes.length > 0}
              shownClipCount={shown.length}
              onPlayAll={playAll}
              drawingCount={drawings.countOf}
            />
          </div>
          <div className="pb-side">
            <div className="pb-controls-row">
              <PlaylistControls
                playlists={playlists.playlists}
                chosen={arrangement.chosen}
                saving={playlists.saving}
                onChoose={playlists.choose}
                onNew={playlists.create}
                onSave={playlists.save}
                onDelete={playlists.remove}
                onOriginal={() => playlists.choose(ORIGINAL)}
              />
              {arrangement.hidden.length > 0 && (
                <button
                  type="button"
                  className="pb-row-button"
                  onClick={() => dispatch({ type: "showHidden" })}
                >
                  {`Show Hidden (${arrangement.hidden.length})`}
                </button>
              )}
              <span className="pb-spacer" />
              <ExchangeButtons
                busy={exchange.busy}
                onExportTimeline={exchange.exportTimeline}
                onExportCsv={exchange.exportCsv}
              />
              <FilterButton
                selectedCount={arrangement.filter.length}
                typeCount={arrangement.clipTypes.length}
                open={filterOpen}
                onToggle={() => setFilterOpen((open) => !open)}
              />
              {tickedLabelsText(labels.set, arrangement.labelTicks) ? (
                <span className="tv-label-badge" data-testid="label-filter-text">
                  {tickedLabelsText(labels.set, arrangement.labelTicks)}
                </span>
              ) : null}
              <button
                type="button"
                className="pb-row-button"
                aria-expanded={summary.open}
                data-testid="summary-toggle"
                onClick={summary.toggle}
              >
                Summary
              </button>
            </div>
            {filterOpen && (
              <FilterPanel
                clipTypes={arrangement.clipTypes}
                selected={arrangement.filter}
                onAll={() => filterBy({ type: "filterAll" })}
                onClear={() => filterBy({ type: "filterClear" })}
                onToggleType={(typeId) => filterBy({ type: "filterToggle", typeId })}
              >
                <LabelTicks
                  set={labels.set}
                  ticks={arrangement.labelTicks}
                  onToggle={(groupId, labelId) =>
                    filterBy({ type: "labelToggle", groupId, labelId })
                  }
                  onClear={() => filterBy({ type: "labelsClear" })}
                />
              </FilterPanel>
            )}
            {summary.open && (
              <SummaryPanel
                set={labels.set}
                groupId={summary.groupId}
                onGroup={summary.setGroup}
                summary={summary.summary}
                active={summary.cell}
                onCell={summary.clickCell}
                onExport={summary.exportCsv}
              />
            )}
            <ClipList
              shown={shown}
              colorOf={colorOf}
              labelList={labels.labelList}
              labelGroups={labels.set.groups}
              drawingCountOf={drawings.countOf}
              editForm={editFormFor}
              onReorder={reorderClips}
              onPlay={playClip}
              onGo={goToClip}
              onEdit={startEdit}
              onHide={hideClip}
            />
          </div>
        </div>
      </PageFrame>
    </div>
  );
}
