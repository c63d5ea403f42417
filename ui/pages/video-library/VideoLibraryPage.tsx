// The video library: the one place where videos enter the system. Lists the library, adds
// entries through the open-file dialog, plays, renames and deletes them.
import { type KeyboardEvent, useCallback, useEffect, useId, useRef, useState } from "react";
import { newId } from "../../data/ids";
import { CREATE_VIDEOS, upgradeBookmarkColumn } from "../../data/schema";
import { invoke } from "../../ipc";
import { Button } from "../../widgets/Button";
import { CardGrid } from "../../widgets/CardGrid";
import { type DialogFilter, messageBox, openFileDialog } from "../../widgets/dialogs";
import { EmptyView } from "../../widgets/EmptyView";
import { FilmIcon, PlusIcon } from "../../widgets/icons";
import { LoadingView } from "../../widgets/LoadingView";
import { Modal } from "../../widgets/Modal";
import { PageFrame } from "../../widgets/PageFrame";
import { PlayerPanel } from "../videos-shared/PlayerPanel";
import { LIBRARY_PLAY_TEXTS } from "../videos-shared/streamUrl";
import { useVideoActions } from "../videos-shared/useVideoActions";
import { VideoCard } from "../videos-shared/VideoCard";
import { openLibraryDatabase, SELECT_VIDEOS, type VideoRow } from "../videos-shared/video";
import "../fields.css";
import "../videos-shared/videos.css";

export const VIDEO_FILTER: DialogFilter = {
  name: "Video",
  extensions: ["mp4", "mov", "mkv", "avi", "m4v"],
};

export const INSERT_VIDEO =
  "INSERT INTO videos (id, name, path, bookmark, created_at) VALUES ($1, $2, $3, $4, datetime('now'))";

export default function VideoLibraryPage() {
  const [videos, setVideos] = useState<VideoRow[]>([]);
  const [loading, setLoading] = useState(true);
  const [addOpen, setAddOpen] = useState(false);
  const [newName, setNewName] = useState("");
  const loads = useRef(0);
  const adding = useRef(false);
  const nameField = useId();

  const load = useCallback(async () => {
    // Only the latest of overlapping loads shows its rows.
    const serial = ++loads.current;
    setLoading(true);
    try {
      const db = await openLibraryDatabase();
      await db.execute(CREATE_VIDEOS);
      await upgradeBookmarkColumn(db);
      const rows = await db.select<VideoRow>(SELECT_VIDEOS);
      if (serial === loads.current) setVideos(rows);
    } catch (error) {
      console.error("Error loading videos:", error);
      messageBox("Failed to load videos.");
    } finally {
      if (serial === loads.current) setLoading(false);
    }
  }, []);

  useEffect(() => {
    load();
  }, [load]);

  const actions = useVideoActions(LIBRARY_PLAY_TEXTS, load);

  const openAdd = () => setAddOpen(true);
  const closeAdd = () => {
    setAddOpen(false);
    setNewName("");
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
      const path = await openFileDialog({
        multiple: false,
        directory: false,
        filters: [VIDEO_FILTER],
      });
      // Cancelled: the dialog stays open with its name.
      if (typeof path !== "string") return;
      const db = await openLibraryDatabase();
      let bookmark: string | null = null;
      try {
        bookmark = String(await invoke("create_security_bookmark", { path }));
      } catch (error) {
        console.warn("Bookmark oluşturulamadı:", error);
      }
      await db.execute(INSERT_VIDEO, [newId(), name, path, bookmark]);
      closeAdd();
      load();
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
          <Button variant="primary" icon={<PlusIcon />} onClick={openAdd}>
            Add Video
          </Button>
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
            {videos.map((video) => (
              <VideoCard
                key={video.id}
                video={video}
                look="library"
                editing={
                  actions.editedId === video.id
                    ? {
                        name: actions.editedName,
                        onName: actions.setEditedName,
                        onSave: actions.saveEdit,
                        onCancel: actions.cancelEdit,
                      }
                    : undefined
                }
                onPlay={() => actions.play(video)}
                onEdit={() => actions.startEdit(video)}
                onDelete={() => actions.remove(video)}
              />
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
        </Modal>
      </PageFrame>
    </div>
  );
}
