// The machines' expired controls (equipment page 98): the notices of
// CaducaControlesEqui within the list's filter (control type, machine; kept
// in Config.ini, section "CaducaControlesEqui"), their colours, the renewal
// of a notice's own control and the deletion of a notice by hand.
#pragma once

#include <QColor>
#include <QDate>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "app/calc/calc_context.h"
#include "platform/report/prepared_report.h"

namespace controles {

inline constexpr std::uint8_t kPaginaCaducaControlesEqui = 98;

struct TFilaCaducaEqui {
  int Codigo = 0, Equipo = 0, Tipo = 0;
  QString HayNotas, CodEqui, Matricula, SEquipo, SControl, DiasFaltan, Notas;
  QDate Caduca;
};

// A notice due today or past is drawn red; one still ahead, navy.
QColor ColorAvisoEqui(const QDate& hoy, const QDate& caduca);

// "Controles de Equipos para Renovar": the notices given, by expiry date,
// under their machine's heading.
platform::report::PreparedReport InformeCaducaControlesEqui(const calc::CalcContext& ctx,
                                                            const std::vector<TFilaCaducaEqui>& filas);

class TListaCaducaControlesEqui {
 public:
  TListaCaducaControlesEqui(const calc::CalcContext& ctx, QString rutaIni);

  // Reads the saved filter and lists; the page code is 98 until Cerrar,
  // which leaves the controls page's 60.
  void Mostrar();
  void Cerrar();
  void Refrescar();
  const std::vector<TFilaCaducaEqui>& Filas() const { return filas_; }

  // Filter codes (0: none); Filtrar saves and lists.
  int Tipo = 0, Equipo = 0;
  bool Filtrado() const { return Tipo > 0 || Equipo > 0; }
  void Filtrar();
  void QuitarFiltro();
  // MATRI_EQUI, S_CONTROL, CADUCA sort (not saved).
  void ClicTitulo(const QString& campo);

  // The control the notice of row `fila` stands for (its CODIGO in
  // DatosControlesEqui), found as the equipment screen finds it; 0 when the
  // control is gone. `mostrar` shows the controls page on it.
  int ControlDeAviso(int fila, const std::function<void(int equipo, int control)>& mostrar = {}) const;
  // Renewing needs both the create and the modify right (the refusal
  // shown).
  bool PuedeRenovar() const;
  // Asks, then deletes the notice row (the control stays); false when
  // refused, cancelled or failed.
  bool EliminarAviso(int fila);

 private:
  calc::CalcContext ctx_;
  QString ini_;
  QString orden_ = QStringLiteral("Caduca, Matri_Equi");
  std::vector<TFilaCaducaEqui> filas_;
};

}  // namespace controles
