// The player of kinor's HTML exports. The page holds the model as a base64
// GLB in <script id="kinor-model">; this script decodes it, shows the
// structure and plays one animation (one mode) at a time, looping. Nothing
// is fetched: the page works offline from a file.
import {
  AmbientLight,
  AnimationMixer,
  Box3,
  Color,
  DirectionalLight,
  LoopRepeat,
  PerspectiveCamera,
  Scene,
  Sphere,
  Vector3,
  WebGLRenderer,
} from 'three';
import { GLTFLoader } from 'three/examples/jsm/loaders/GLTFLoader.js';
import { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';

// The page's texts in its language, from the panel's data attributes.
const panel = document.getElementById('kinor-panel');
const text = (name, fallback) => (panel && panel.dataset[name]) || fallback;

const state = {
  mixer: null,
  actions: [],
  modes: [],
  current: -1,
  playing: true,
  speed: 1,
  amplitude: 1,
  meshes: [],
  home: null,
  ready: false,
  error: null,
};

function decodeBase64(text) {
  const binary = atob(text.replace(/\s+/g, ''));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes.buffer;
}

function el(tag, attributes, text) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes || {})) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

function formatNumber(value, digits) {
  return typeof value === 'number' && isFinite(value) ? value.toFixed(digits) : '-';
}

const canvasHolder = document.getElementById('kinor-view');
const renderer = new WebGLRenderer({ antialias: true, preserveDrawingBuffer: true });
renderer.setPixelRatio(window.devicePixelRatio || 1);
canvasHolder.appendChild(renderer.domElement);
const scene = new Scene();
const camera = new PerspectiveCamera(40, 1, 0.001, 1000);
const controls = new OrbitControls(camera, renderer.domElement);
controls.enableDamping = false;
scene.add(new AmbientLight(0xffffff, 1.2));
const light = new DirectionalLight(0xffffff, 1.6);
camera.add(light);
light.position.set(1, 1, 2);
scene.add(camera);

function resize() {
  const width = Math.max(canvasHolder.clientWidth, 1);
  const height = Math.max(canvasHolder.clientHeight, 1);
  renderer.setSize(width, height, false);
  renderer.domElement.style.width = '100%';
  renderer.domElement.style.height = '100%';
  camera.aspect = width / height;
  camera.updateProjectionMatrix();
}

// The view that shows the whole structure: from above and to one side
// (z up, as kinor's global axes), at a distance that fits its bounding
// sphere.
function homeView(root) {
  const box = new Box3().setFromObject(root);
  const sphere = box.getBoundingSphere(new Sphere());
  const radius = sphere.radius > 0 ? sphere.radius : 1;
  const direction = new Vector3(0.55, -0.75, 0.9).normalize();
  const distance = radius / Math.sin((camera.fov * Math.PI) / 360) * 1.15;
  return {
    target: sphere.center.clone(),
    position: sphere.center.clone().addScaledVector(direction, distance),
    up: new Vector3(0, 0, 1),
    near: distance / 100,
    far: distance * 100,
  };
}

function resetView() {
  const home = state.home;
  if (!home) return;
  camera.up.copy(home.up);
  camera.position.copy(home.position);
  camera.near = home.near;
  camera.far = home.far;
  camera.updateProjectionMatrix();
  controls.target.copy(home.target);
  controls.update();
}

// The mixer writes each weight afresh every update; the amplitude control
// scales what it wrote.
function applyAmplitude() {
  if (state.amplitude === 1) return;
  for (const mesh of state.meshes) {
    const weights = mesh.morphTargetInfluences;
    for (let i = 0; i < weights.length; i++) weights[i] *= state.amplitude;
  }
}

function selectMode(index) {
  if (index < 0 || index >= state.actions.length) return;
  for (const action of state.actions) action.stop();
  const action = state.actions[index];
  action.reset();
  action.setLoop(LoopRepeat, Infinity);
  action.timeScale = state.speed;
  action.play();
  state.current = index;
  state.mixer.update(0);
  applyAmplitude();
  for (const item of document.querySelectorAll('#kinor-modes li'))
    item.classList.toggle('current', Number(item.dataset.index) === index);
}

// Shows the current mode at time t (seconds into its swing), paused.
function showTime(t) {
  if (state.current < 0) return;
  const action = state.actions[state.current];
  state.playing = false;
  action.paused = false;
  action.time = t;
  state.mixer.update(0);
  applyAmplitude();
  action.paused = true;
  updatePlayButton();
  renderer.render(scene, camera);
}

function updatePlayButton() {
  const button = document.getElementById('kinor-play');
  if (button) button.textContent = state.playing ? text('pause', 'Pause') : text('play', 'Play');
}

function buildModeList(gltf) {
  const list = document.getElementById('kinor-modes');
  state.modes = gltf.animations.map((clip, index) => {
    const extras = (gltf.parser.json.animations[index] || {}).extras || {};
    return {
      name: clip.name,
      mode: extras.mode,
      frequency: extras.frequency_hz,
      damping: extras.damping_ratio,
      complex: extras.complex === true,
      period: clip.duration,
    };
  });
  state.modes.forEach((mode, index) => {
    const item = el('li', { 'data-index': String(index) });
    item.appendChild(el('span', { class: 'number' }, String(mode.mode ?? index + 1)));
    item.appendChild(el('span', { class: 'hz' }, formatNumber(mode.frequency, 3) + ' Hz'));
    item.appendChild(
      el('span', { class: 'damping' }, formatNumber(mode.damping * 100, 3) + ' %'),
    );
    if (mode.complex) item.appendChild(el('span', { class: 'complex' }, text('complex', 'complex')));
    item.addEventListener('click', () => selectMode(index));
    list.appendChild(item);
  });
  if (state.modes.length === 0) list.appendChild(el('li', { class: 'none' }, text('none', 'structure only (no modes)')));
}

function start(gltf) {
  const root = gltf.scene;
  scene.add(root);
  const background = ((gltf.parser.json.scenes || [])[0] || {}).extras?.background;
  if (Array.isArray(background) && background.length === 3)
    scene.background = new Color(background[0], background[1], background[2]);
  else scene.background = new Color(0xffffff);
  root.traverse((object) => {
    if (object.morphTargetInfluences) state.meshes.push(object);
  });
  state.mixer = new AnimationMixer(root);
  state.actions = gltf.animations.map((clip) => state.mixer.clipAction(clip));
  buildModeList(gltf);
  resize();
  state.home = homeView(root);
  resetView();
  if (state.actions.length > 0) selectMode(0);
  const asset = gltf.parser.json.asset || {};
  document.getElementById('kinor-model-name').textContent = asset.extras?.model ?? '';
  state.ready = true;
}

let lastTime = null;
function frame(now) {
  requestAnimationFrame(frame);
  const seconds = now / 1000;
  const delta = lastTime === null ? 0 : Math.min(seconds - lastTime, 0.1);
  lastTime = seconds;
  if (state.mixer && state.playing) {
    state.mixer.update(delta);
    applyAmplitude();
  }
  renderer.render(scene, camera);
}

function controlsPanel() {
  document.getElementById('kinor-play').addEventListener('click', () => {
    state.playing = !state.playing;
    if (state.current >= 0) state.actions[state.current].paused = !state.playing;
    updatePlayButton();
  });
  document.getElementById('kinor-reset').addEventListener('click', resetView);
  const speed = document.getElementById('kinor-speed');
  speed.addEventListener('input', () => {
    state.speed = Math.pow(2, Number(speed.value));
    document.getElementById('kinor-speed-value').textContent = state.speed.toFixed(2) + 'x';
    for (const action of state.actions) action.timeScale = state.speed;
  });
  const amplitude = document.getElementById('kinor-amplitude');
  amplitude.addEventListener('input', () => {
    state.amplitude = Math.pow(2, Number(amplitude.value));
    document.getElementById('kinor-amplitude-value').textContent =
      state.amplitude.toFixed(2) + 'x';
    if (!state.playing && state.current >= 0) showTime(state.actions[state.current].time);
  });
}

window.addEventListener('resize', resize);
controlsPanel();
updatePlayButton();

// What a script (or a test) may ask of the page.
window.kinorViewer = {
  get ready() {
    return state.ready;
  },
  get error() {
    return state.error;
  },
  get modes() {
    return state.modes;
  },
  // The three.js objects that carry the morph targets.
  get meshes() {
    return state.meshes;
  },
  selectMode,
  showTime,
  resetView,
  play() {
    state.playing = true;
    if (state.current >= 0) state.actions[state.current].paused = false;
    updatePlayButton();
  },
};

try {
  const source = document.getElementById('kinor-model');
  const data = decodeBase64(source.textContent);
  new GLTFLoader().parse(
    data,
    '',
    (gltf) => {
      start(gltf);
      requestAnimationFrame(frame);
    },
    (error) => {
      state.error = String(error && error.message ? error.message : error);
      document.getElementById('kinor-model-name').textContent = text('failed', 'Cannot show the model: ') + state.error;
      console.error(error);
    },
  );
} catch (error) {
  state.error = String(error);
  console.error(error);
}
