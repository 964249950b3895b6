/*
 * Draws tickets with cairo into a PDF held in memory, one page each, with the code as text and as
 * a QR symbol made by libqrencode. Cairo hands its output to a callback that appends to a string,
 * which is returned once the surface is finished. A vertical position is passed from line to line
 * down the page, so a missing text closes up. Failures of either library become
 * std::runtime_error.
 */
#include "areas/sales/ticket_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <qrencode.h>

#include <memory>
#include <stdexcept>

namespace {

// A6 in PostScript points: a ticket that prints on its own or four to an A4 sheet.
constexpr double kPageWidth = 298;
constexpr double kPageHeight = 420;
constexpr double kMargin = 24;
// The quiet zone around the symbol that scanners need, in modules.
constexpr int kQuietModules = 4;

// closure is the bytes string of renderTicketPdf, which has to outlive the surface writing to it.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// The three deleters free the C objects even when an exception leaves the drawing code.
struct QrDeleter {
  void operator()(QRcode* qr) const { QRcode_free(qr); }
};
struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

// size includes the quiet zone: a symbol of 21 modules takes 29 cells, so 210 points give cells of
// about 7.24.
void drawQr(cairo_t* cr, const QRcode& qr, double x, double y, double size) {
  const int modules = qr.width + 2 * kQuietModules;
  const double cell = size / modules;
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, x, y, size, size);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0, 0, 0);
  // Only the lowest bit of a module's byte means dark; the others describe its role. The squares
  // are collected in one path and filled together.
  for (int row = 0; row < qr.width; ++row)
    for (int col = 0; col < qr.width; ++col)
      if (qr.data[row * qr.width + col] & 1)
        cairo_rectangle(cr, x + (col + kQuietModules) * cell, y + (row + kQuietModules) * cell, cell, cell);
  cairo_fill(cr);
}

// Writes one line and moves the pen below it; a line too wide for the page is shrunk.
double textLine(cairo_t* cr, const std::string& text, double y, double size, bool bold, double grey = 0) {
  if (text.empty()) return y;
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  const double room = kPageWidth - 2 * kMargin;
  if (ext.x_advance > room) cairo_set_font_size(cr, size * room / ext.x_advance);
  cairo_set_source_rgb(cr, grey, grey, grey);
  // Cairo places text by its baseline, hence one size below the top of the line.
  cairo_move_to(cr, kMargin, y + size);
  cairo_show_text(cr, text.c_str());
  return y + size * 1.5;
}

void drawTicket(cairo_t* c, const TicketPdfContent& content) {
  // Version 0 lets the library pick the symbol size, and the final 1 keeps upper and lower case
  // apart.
  std::unique_ptr<QRcode, QrDeleter> qr(QRcode_encodeString(content.code.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1));
  if (!qr) throw std::runtime_error("QR code could not be made for the ticket code");
  double y = kMargin;
  y = textLine(c, content.eventName, y, 18, true);
  y = textLine(c, content.when, y, 11, false, 0.3);
  y = textLine(c, content.place, y, 11, false, 0.3);
  const double qrSize = kPageWidth - 2 * kMargin - 40;
  drawQr(c, *qr, (kPageWidth - qrSize) / 2, y + 6, qrSize);
  y += qrSize + 14;
  y = textLine(c, content.code, y, 14, true);
  y = textLine(c, content.ticketName, y, 11, false);
  y = textLine(c, content.buyerName, y, 11, false);
  textLine(c, content.orderNumber.empty() ? std::string() : "Order #" + content.orderNumber, y, 10, false, 0.4);
  // Ends this ticket's page and leaves a blank one for the next.
  cairo_show_page(c);
}

}  // namespace

std::string renderTicketPdf(const std::vector<TicketPdfContent>& tickets) {
  if (tickets.empty()) throw std::runtime_error("no ticket to print");
  std::string bytes;
  {
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
        cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight));
    // The codes go into the document's title too, so they can be found without reading the pages.
    std::string title = "Ticket";
    for (const auto& t : tickets) title += " " + t.code;
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_SUBJECT, tickets.front().eventName.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Zentia sandbox");
    {
      // The inner block releases the context before the surface is finished.
      std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
      for (const auto& t : tickets) drawTicket(cr.get(), t);
      // A cairo error sticks to its context, so one check after the loop covers every page.
      if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("ticket page: ") + cairo_status_to_string(cairo_status(cr.get())));
    }
    // Finishing writes out the rest of the document, so the surface's status and bytes are
    // complete only afterwards.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(std::string("ticket PDF: ") +
                               cairo_status_to_string(cairo_surface_status(surface.get())));
  }
  return bytes;
}
