// Dark: the pictures on near-black, edge to edge, names only when asked for.
albumStyle(`
:root {
  color-scheme: dark;
  --bg: #111214;
  --surface: #1c1e22;
  --placeholder: #23262b;
  --text: #eeeeec;
  --muted: #a9aeb6;
  --accent: #e8b96a;
  --focus: #ffd27a;
  --line: #2a2d32;
  --stage-bg: #08090a;
  --control-bg: rgba(28, 30, 34, 0.82);
  --control-hover: rgba(52, 55, 61, 0.95);
  --control-edge: rgba(255, 255, 255, 0.14);
  --control-text: #f4f4f2;
  --gap: 6px;
  --tile-min: 108px;
  --radius: 3px;
  --tile-ratio: 1 / 1;
  --photo-radius: 0;
  --photo-shadow: none;
}
.album-head h1 { font-weight: 300; letter-spacing: 0.01em; }
.thumb .name {
  position: absolute; left: 0; right: 0; bottom: 0;
  padding: 28px 10px 8px;
  background: linear-gradient(transparent, rgba(0, 0, 0, 0.78));
  color: #ffffff;
  opacity: 0; transition: opacity 0.2s ease;
}
.thumb:hover .name, .thumb:focus-visible .name { opacity: 1; }
/* Without hover (a touch screen) the names are always shown. */
@media (hover: none) { .thumb .name { opacity: 1; } }
.thumb:focus-visible { outline-offset: -3px; }
.thumb img { opacity: 0.94; }
.thumb:hover img { opacity: 1; }
.bar, .caption { background: #101113; }
`);
