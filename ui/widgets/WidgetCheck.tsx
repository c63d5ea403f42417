// A development view of the shared widgets, shown instead of the routes when the address
// carries "?widget-check" (nothing in the application leads there). The end-to-end tests
// drive the widgets through it, and reach the dialog operations and the data layer through
// `window.__tivraCheck`.
import { useEffect, useState } from "react";
import * as database from "../data";
import { dateText } from "../lib/dates";
import { Button } from "./Button";
import { Card } from "./Card";
import { CardGrid } from "./CardGrid";
import * as dialogs from "./dialogs";
import { EmptyView } from "./EmptyView";
import { ClipTypeIcon, FilmIcon, PlusIcon } from "./icons";
import { LoadingView } from "./LoadingView";
import { Modal } from "./Modal";
import { PageFrame } from "./PageFrame";

declare global {
  interface Window {
    __tivraCheck?: { dialogs: typeof dialogs; data: typeof database };
  }
}

export function WidgetCheck() {
  const [dialogOpen, setDialogOpen] = useState(false);
  const [noticeOpen, setNoticeOpen] = useState(false);
  const [text, setText] = useState("");
  const [counts, setCounts] = useState({ closes: 0, confirms: 0, clicks: 0, cardClicks: 0 });
  const count = (key: keyof typeof counts) => setCounts((c) => ({ ...c, [key]: c[key] + 1 }));

  useEffect(() => {
    window.__tivraCheck = { dialogs, data: database };
  }, []);

  const close = () => {
    setDialogOpen(false);
    setNoticeOpen(false);
    count("closes");
  };

  return (
    <PageFrame
      title="Widget check"
      subtitle="The shared widgets of the library pages"
      back={{ label: "Back to Competitions", to: "/projects" }}
      actions={
        <>
          <Button variant="secondary" icon={<FilmIcon />} onClick={() => setNoticeOpen(true)}>
            Open notice
          </Button>
          <Button icon={<PlusIcon />} onClick={() => setDialogOpen(true)}>
            Open dialog
          </Button>
        </>
      }
    >
      <p data-testid="counts" style={{ color: "#64748B", fontSize: 13, marginTop: 0 }}>
        closes {counts.closes}, confirms {counts.confirms}, clicks {counts.clicks}, card clicks{" "}
        {counts.cardClicks}
      </p>
      <div style={{ display: "flex", gap: 12, alignItems: "center", marginBottom: 24 }}>
        <Button size="sm">Small</Button>
        <Button size="md">Medium</Button>
        <Button size="lg">Large</Button>
        <Button variant="secondary" size="sm">
          Small secondary
        </Button>
        <Button variant="secondary">Secondary</Button>
        <Button disabled onClick={() => count("clicks")}>
          Disabled
        </Button>
        <Button variant="secondary" disabled onClick={() => count("clicks")}>
          Disabled secondary
        </Button>
      </div>
      <CardGrid minColumnWidth={340} gap={20}>
        <Card hoverable onClick={() => count("cardClicks")} data-testid="card-clickable">
          <strong style={{ color: "#F1F5F9" }}>Hoverable card with an action</strong>
          <p style={{ color: "#64748B", fontSize: 12 }}>
            {dateText("2024-05-01T09:30:15.123Z")} · {dateText("2024-05-01 23:30:00")}
          </p>
        </Card>
        <Card hoverable data-testid="card-hoverable">
          <strong style={{ color: "#F1F5F9" }}>Hoverable card</strong>
        </Card>
        <Card data-testid="card-plain">
          <strong style={{ color: "#F1F5F9" }}>Plain card</strong>
        </Card>
      </CardGrid>
      <div style={{ display: "grid", gridTemplateColumns: "1fr 1fr", gap: 24, marginTop: 32 }}>
        <LoadingView text="Loading widgets..." />
        <EmptyView
          icon={ClipTypeIcon}
          heading="Nothing here yet"
          text="The empty view of a loaded list"
          actionLabel="Add Something"
          actionIcon={<PlusIcon />}
          onAction={() => setDialogOpen(true)}
        />
      </div>
      <Modal
        isOpen={dialogOpen}
        onClose={close}
        title="Dialog with confirm"
        onConfirm={() => count("confirms")}
        confirmLabel="Create"
      >
        <label htmlFor="check-name" style={{ display: "block", color: "#94A3B8", fontSize: 13 }}>
          Name
        </label>
        <input
          id="check-name"
          // biome-ignore lint/a11y/noAutofocus: dialogs focus their field at once
          autoFocus
          value={text}
          onChange={(e) => setText(e.target.value)}
          style={{ width: "100%", boxSizing: "border-box", marginTop: 8 }}
        />
      </Modal>
      <Modal isOpen={noticeOpen} onClose={close} title="Notice">
        <p style={{ margin: 0 }}>A dialog without a confirm action has no footer.</p>
      </Modal>
    </PageFrame>
  );
}
