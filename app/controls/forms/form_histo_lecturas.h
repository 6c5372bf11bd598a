// TFormHistoHorasTrabajo, "Histórico de Kilómetros / Horas de Trabajo": the
// readings history page (page code 88 while open) bound to its controller:
// the archived vehicles on the left; the "Kilómetros" page with the history
// readings and the trailer rows of the current one, and the "Horas de
// Trabajo" page with the history hour readings and their total; each page
// with its filter (dates, and the archived vehicles' company), deletion and
// return to the working tables; the vehicles searched, their columns
// chosen, an archived vehicle deleted, and the history readings printed.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/calc/calc_context.h"
#include "app/controls/informe_lecturas.h"
#include "app/controls/pagina_histo_lecturas.h"
#include "common/form_base.h"

class QLabel;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
}

namespace controles {

class TFormHistoHorasTrabajo : public common::tFormBase {
  Q_OBJECT
 public:
  // vehiculoPrincipal: the main window's vehicle, shown first when archived.
  // memoria: the history report dialog's kept ranges (null: its own).
  TFormHistoHorasTrabajo(const calc::CalcContext& ctx, QString rutaIni, int vehiculoPrincipal,
                         QWidget* owner = nullptr, TMemoriaListaLecturas* memoria = nullptr);
  ~TFormHistoHorasTrabajo() override;
  TPaginaHistoLecturas& Pagina() { return pagina_; }
  QTabWidget* PcHistoKmHoras() const { return paginas_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoKm() const { return km_; }
  QTableWidget* GridHistoRemolques() const { return remolques_; }
  QTableWidget* GridHistoHoras() const { return horas_; }

  void FiltrarKm();
  void QuitarFiltroKm();
  void EliminarKm();
  void EliminarRemolque();
  void MenuRestaurarKm();
  void FiltrarHoras();
  void QuitarFiltroHoras();
  void EliminarHoras();
  void MenuRestaurarHoras();
  void Restaurar(bool horas, bool todos);
  void BuscarMatricula();
  void RepetirBusqueda();
  void OcultarColumnas();
  void EliminarMatri();
  // "Imprimir": the readings history report dialog.
  void Imprimir();

 protected:
  void FormShow() override;
  void hideEvent(QHideEvent* evento) override;
  // A resize of the shown window is kept for the next opening.
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void PintarVehiculos();
  void Pintar();
  void PintarRemolques();
  int Actual(QTableWidget* grid, bool horas) const;
  bool DialogoRango(TRangoLecturas& r);
  // The page's filter dialog (with the company); true when accepted.
  bool DialogoFiltro(bool horas);
  void Buscar(bool repetir);

  calc::CalcContext ctx_;
  int vehiculo_principal_;
  TPaginaHistoLecturas pagina_;
  TMemoriaListaLecturas* memoria_;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* km_ = nullptr;
  QTableWidget* remolques_ = nullptr;
  QTableWidget* horas_ = nullptr;
  // The archived vehicles' panel: its limits and its width at opening.
  static constexpr int kAnchoMinimoMatri = 182, kAnchoMaximoMatri = 580, kAnchoMatri = 240;
  QSplitter* partido_ = nullptr;
  bool mostrada_ = false;
  QTabWidget* paginas_ = nullptr;
  QLabel* num_km_ = nullptr;
  QLabel* num_horas_ = nullptr;
  QLabel* total_horas_ = nullptr;
  QLabel* num_matri_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  kit::TColumnasAlmacen* columnas_km_ = nullptr;
  kit::TColumnasAlmacen* columnas_horas_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
};

}  // namespace controles
