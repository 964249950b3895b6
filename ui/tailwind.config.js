/** @type {import('tailwindcss').Config} */
export default {
  content: ['./index.html', './main.tsx', './app/**/*.{ts,tsx}', './core/**/*.{ts,tsx}', './events/**/*.{ts,tsx}', './checkin/**/*.{ts,tsx}', './sales/**/*.{ts,tsx}', './account/**/*.{ts,tsx}', './admin/**/*.{ts,tsx}', './payments/**/*.{ts,tsx}'],
  theme: {
    extend: {
      // The window widths where the sidebar appears and where lists show their detail beside them.
      screens: { desktop: '1024px', split: '1180px' },
      colors: {
        primary: { DEFAULT: '#185FA5', tint: '#E6F0FA' },
        ink: { DEFAULT: '#1B1A17', secondary: '#6B6A65', tertiary: '#9C9A93' },
        surface: { DEFAULT: '#FFFFFF', secondary: '#F4F3EF' },
        line: '#E5E3DD',
        danger: { DEFAULT: '#C4372B', tint: '#FCEDEB' },
      },
      fontFamily: {
        sans: ['system-ui', '-apple-system', 'Segoe UI', 'Roboto', 'Noto Sans', 'DejaVu Sans', 'sans-serif'],
      },
    },
  },
  plugins: [],
};
