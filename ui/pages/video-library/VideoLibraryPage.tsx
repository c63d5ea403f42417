// The video library: the one place where videos enter the system. Lists the library, adds
// entries through the open-file dialog (or offers the files Tivra was asked to open through
// the same dialog), plays, renames and deletes them.

import { type KeyboardEvent, useCallback, useEffect, useId, useRef, useState } from "react";
import { addVideo, listLibrary, setVideoPath, type Video } from "../../data/videos";
import { useLibraryChanges } from "../../hooks/useLibraryChanges";
import { useOnlyLatestRequest } from "../../hooks/useOnlyLatestRequest";
import { fileName } from "../../lib/fileName";
import { createSecurityBookmark } from "../../native/commands";
import { Button } from "../../widgets/Button";
import { CardGrid } from "../../widgets/CardGrid";
import { type DialogFilter, messageBox, openFileDialog } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon, PlusIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { Modal } from "../../widgets/Modal";
import { PageFrame } from "../../widgets/PageFrame";
import { videoFactsOf } from "../../widgets/player/videoFacts";
import { PlayerPanel } from "../videos-shared/PlayerPanel";
import { askSeekCopyOfNewVideo } from "../videos-shared/SeekCopyLine";
import { LIBRARY_PLAY_TEXTS } from "../videos-shared/streamUrl";
import { useVideoActions } from "../videos-shared/useVideoActions";
import { VideoCard } from "../videos-shared/VideoCard";
import { ClearCopiesButton } from "./ClearCopiesButton";
import { NearViewSlot } from "./NearViewSlot";
import { proposedName } from "./offeredFiles";
import { mayAdd } from "./playableCheck";
import { useOfferedFiles } from "./useOfferedFiles";
import "../fields.css";
import "../videos-shared/videos.css";

// The cards drawn at once, more than a large window shows at the top of the page; the others
// as they come near the visible part.
const EAGER_CARDS = 24;

export const VIDEO_FILTER: DialogFilter = {
  name: "Video",
  extensions: ["mp4", "mov", "mkv", "avi", "m4v"],
};

// The bookmark that restores access to the chosen file; null when the core cannot make one
// ("Bookmark oluşturulamadı:" is the application's fixed log label).
async function bookmarkFor(path: string): Promise<string | null> {
  try {
    return await createSecurityBookmark(path);
  } catch (error) {
    console.warn("Bookmark oluşturulamadı:", error);
    return null;
  }
}

const LIVE_TABLES = ["videos"];

export default function VideoLibraryPage() {
  const [videos, setVideos] = useState<Video[]>([]);
  const [loading, setLoading] = useState(true);
  const [addOpen, setAddOpen] = useState(false);
  const [newName, setNewName] = useState("");
  const listLoad = useOnlyLatestRequest();
  const adding = useRef(false);
  const nameField = useId();

  // Quietly (no loading view, the list and its scroll kept) for another analyst's change.
  const load = useCallback(
    async (quietly = false) => {
      const isLatest = listLoad();
      if (!quietly) setLoading(true);
      try {
        const rows = await listLibrary();
        if (isLatest()) setVideos(rows);
      } catch (error) {
        console.error("Error loading videos:", error);
        if (!quietly) messageBox("Failed to load videos.");
      } finally {
        if (isLatest()) setLoading(false);
      }
    },
    [listLoad],
  );

  useEffect(() => {
    load();
  }, [load]);
  useLibraryChanges(LIVE_TABLES, () => load(true));

  const actions = useVideoActions(LIBRARY_PLAY_TEXTS, load);

  // A video whose file is not where its path says is pointed at the file the user chooses.
  const locate = async (video: Video) => {
    try {
      const path = await openFileDialog({
        multiple: false,
        directory: false,
        filters: [VIDEO_FILTER],
        title: video.name,
      });
      if (typeof path !== "string") return;
      await setVideoPath(video.id, path, bookmarkFor);
      await load(true);
    } catch (error) {
      console.error("Error locating video:", error);
      messageBox("Failed to update video.");
    }
  };

  // A file Tivra was asked to open comes in the same dialog, with a proposed name and its file
  // instead of the file chooser.
  const offered = useOfferedFiles(addOpen, VIDEO_FILTER.extensions, (path) => {
    setNewName(proposedName(path));
    setAddOpen(true);
  });

  const openAdd = () => setAddOpen(true);
  const closeAdd = () => {
    setAddOpen(false);
    setNewName("");
    offered.finish();
  };

  const add = async () => {
    const name = newName.trim();
    if (!name) {
      messageBox("Video name is required.");
      return;
    }
    // A second "Add" while the first is still choosing or storing adds nothing.
    if (adding.current) return;
    adding.current = true;
    try {
      const path =
        offered.current ??
        (await openFileDialog({
          multiple: false,
          directory: false,
          filters: [VIDEO_FILTER],
        }));
      // Cancelled: the dialog stays open with its name.
      if (typeof path !== "string") return;
      // A file that is not a video is added only when the user says so; else the dialog
      // stays open with its name.
      if (!(await mayAdd(path))) return;
      await addVideo(name, path, bookmarkFor);
      closeAdd();
      load();
      // Its fast-seek copy is made in the background from now on.
      void askSeekCopyOfNewVideo(path, videoFactsOf);
    } catch (error) {
      console.error("Error adding video:", error);
      messageBox("Failed to add video.");
    } finally {
      adding.current = false;
    }
  };

  const onNameKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === "Enter" && !event.nativeEvent.isComposing) add();
  };

  return (
    <div data-page="videos" style={{ display: "contents" }}>
      <PageFrame
        title="Video Library"
        subtitle="Manage your video files"
        back={{ label: "Back to Competitions", to: "/projects" }}
        actions={
          <>
            <ClearCopiesButton />
            <Button variant="primary" icon={<PlusIcon />} onClick={openAdd}>
              Add Video
            </Button>
          </>
        }
      >
        {actions.playing && (
          <PlayerPanel playing={actions.playing} maxHeight={500} onClose={actions.closePlayer} />
        )}
        {loading ? (
          <LoadingView text="Loading videos..." />
        ) : videos.length === 0 ? (
          <EmptyView
            icon={FilmIcon}
            heading="No videos yet"
            text="Add your first video to get started"
            actionLabel="Add Video"
            actionIcon={<PlusIcon />}
            onAction={openAdd}
          />
        ) : (
          <CardGrid minColumnWidth={320} gap={20}>
            {videos.map((video, i) => (
              <NearViewSlot key={video.id} eager={i < EAGER_CARDS}>
                <VideoCard
                  video={video}
                  look="library"
                  editing={actions.editingFor(video)}
                  onPlay={() => actions.play(video)}
                  onEdit={() => actions.startEdit(video)}
                  onDelete={() => actions.remove(video)}
                  onLocate={() => locate(video)}
                />
              </NearViewSlot>
            ))}
          </CardGrid>
        )}
        <Modal
          isOpen={addOpen}
          onClose={closeAdd}
          title="Add New Video"
          onConfirm={add}
          confirmLabel="Add"
        >
          <label className="tv-field-label" htmlFor={nameField}>
            Video Name
          </label>
          <input
            id={nameField}
            className="tv-text-field"
            placeholder="e.g., Final Match Highlights"
            // biome-ignore lint/a11y/noAutofocus: the dialog's field takes the focus as it opens
            autoFocus
            value={newName}
            onChange={(event) => setNewName(event.target.value)}
            onKeyDown={onNameKey}
          />
          {offered.current !== null && (
            <div className="tv-file-strip" style={{ marginTop: 12 }} title={offered.current}>
              📁 {fileName(offered.current)}
            </div>
          )}
        </Modal>
      </PageFrame>
    </div>
  );
}
