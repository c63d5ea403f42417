import { useParams } from "react-router-dom";
import { PageFrame } from "../widgets/PageFrame";

// Stands in for a page that has not arrived yet: its frame, its back button and the route's
// parameters.
export default function RoutePlaceholder({
  page,
  title,
  back,
}: {
  page: string;
  title: string;
  back?: { label: string; to: string };
}) {
  const params = useParams();
  const parameters = Object.entries(params)
    .map(([key, value]) => `${key}: ${value}`)
    .join(", ");
  return (
    <div data-page={page} style={{ display: "contents" }}>
      <PageFrame title={title} subtitle={parameters || undefined} back={back} />
    </div>
  );
}
