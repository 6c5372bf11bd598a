// A control's notes: each note records a new expiry date with free text.
// Saving a note moves the control's expiry date (in DatosControles and in
// its notice row) to the note's date and sets the notes flag; a control
// whose new date lies beyond the notice margin loses its own notice row.
// Each Accept is one unit of work (note, control, notice).
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <span>
#include <string_view>

#include "app/calc/calc_context.h"
#include "app/controls/lado_controles.h"
#include "app/kit/orden_columnas.h"

namespace controles {

// The sortable columns of a control's notes list (kept under
// "NotasControlesVehi", "Indice"); "Nueva Fecha" does not sort.
std::span<const kit::TOrdenColumna> OrdenesNotasControles();

// The height of the notes list's text panel ("NotasControlesVehi",
// "Panel"), always between 140 and 200 pixels (140 when never saved).
inline constexpr int kPanelNotasMinimo = 140;
inline constexpr int kPanelNotasMaximo = 200;
int LeerPanelNotas(const QString& rutaIni);
void GuardarPanelNotas(const QString& rutaIni, int altura);

enum class TModoNota { Anadir = 1, Editar = 2, Eliminar = 3 };

class TEditorNota {
 public:
  // The control is the vehicle's control of type `tipo`; `nota` the
  // NotasControles.CODIGO of the note to edit or delete.
  TEditorNota(const calc::CalcContext& ctx, TModoNota modo, int vehiculo, int tipo, int nota = 0);
  // A note of either side's control. On the machines' side the control's
  // notice is recomputed after the save (calc::CaducidadControlEqui), and a
  // deletion clears the notes flag only when the control has no note left.
  TEditorNota(const TLadoControles& lado, const calc::CalcContext& ctx, TModoNota modo, int maestro, int tipo,
              int nota = 0);

  bool Mostrar();
  QString Titulo() const;
  QDate NuevaFecha;
  QString Notas;
  bool PuedeAceptar() const;
  // Saves (delete: asks first); false when refused, cancelled or failed.
  bool Aceptar();
  // The note saved (its code as the engine gave it).
  int Nota() const { return nota_; }

  // For tests: runs inside the Accept's unit of work after the note is posted.
  std::function<void(std::string_view paso)> TrasPaso;

 private:
  void GuardarNota();
  void ActualizarControl();
  void ActualizarControlEqui();
  void BorrarNotaEqui();

  const TLadoControles& lado_;
  calc::CalcContext ctx_;
  TModoNota modo_;
  int vehiculo_, tipo_, nota_;
};

}  // namespace controles
