// Calm and light: warm paper, white mounts round the pictures, a serif title.
albumStyle(`
:root {
  color-scheme: light;
  --bg: #f6f4ef;
  --surface: #ffffff;
  --placeholder: #e7e3da;
  --text: #23262b;
  --muted: #585e66;
  --accent: #2b6580;
  --focus: #1a5aa8;
  --line: #ddd8cd;
  --stage-bg: #efece5;
  --control-bg: rgba(255, 255, 255, 0.92);
  --control-hover: #ffffff;
  --control-edge: #d8d3c8;
  --control-text: #23262b;
  --photo-radius: 2px;
  --photo-mount: 8px;
  --photo-shadow: 0 0 0 var(--photo-mount) #ffffff, 0 10px 34px rgba(60, 50, 30, 0.22);
  --title-font: Georgia, "Iowan Old Style", "Palatino Linotype", "Liberation Serif", "Times New Roman", serif;
}
.thumb {
  padding: 8px 8px 0;
  border-radius: 6px;
  box-shadow: 0 1px 2px rgba(60, 50, 30, 0.08), 0 6px 20px rgba(60, 50, 30, 0.09);
  transition: box-shadow 0.25s ease, transform 0.25s ease;
}
.thumb img { border-radius: 2px; }
.thumb .name { padding: 7px 2px 9px; color: var(--text); }
.thumb:hover { transform: translateY(-2px); box-shadow: 0 2px 4px rgba(60, 50, 30, 0.1), 0 12px 28px rgba(60, 50, 30, 0.14); }
.thumb:hover img { transform: none; }
.album-head h1 { font-weight: 500; }
.caption .name { font-family: var(--title-font); font-weight: 500; font-size: 1.05rem; }
`);
