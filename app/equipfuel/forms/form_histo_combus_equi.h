// TFormHistoCombusEqui, "Histórico de Combustible" (page code 79 while
// open): the archived machines on the left, the current one's archived
// refuellings on the right, one sheet per archived fuel, with the totals
// of the active sheet below; over TPaginaHistoCombusEqui. From it the
// refuellings go back (TFormRetornaHistoCombusEqui, the criteria dialog in
// its return use) and an archived machine is deleted with its archive.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "app/equipfuel/pagina_histo_combus_equi.h"
#include "common/form_base.h"

class QLabel;
class QResizeEvent;
class QSplitter;
class QTabWidget;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace platform::report {
class PreparedReport;
}
namespace app::lists {
class TColumnasLinea;
}

namespace equipfuel {

class TFormHistoCombusEqui : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoCombusEqui(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoCombusEqui() override;

  TPaginaHistoCombusEqui& Pagina() { return pagina_; }
  QTableWidget* GridEqui() const { return grid_equi_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  QTableWidget* Grid(int pagina) const { return grids_[static_cast<std::size_t>(pagina)]; }
  // True once a return changed the live refuellings.
  bool Cambiado() const { return cambiado_; }

  void VolverABdOriginal();
  // "Eliminar registro": the archived machine with its whole archive.
  void EliminarEquipo();
  void Filtrar();
  void EliminarFiltro();
  // The archived refuelling shown, those of the machine shown, those of
  // every listed machine (the last two after the criteria dialog).
  void EliminarUno();
  void EliminarEquiSele();
  void EliminarTodos();
  void ExportarExcel();
  // "Imprimir": the report dialog (TFormListaHistoCombusEqui, criteria
  // empty at each opening); its Aceptar previews the kind marked over the
  // archived machine shown or every one, and leaves it open.
  void Imprimir();
  // Shows a prepared report (the preview when unset).
  std::function<void(const platform::report::PreparedReport&, const QString& titulo)> MostrarInforme;
  // "Buscar Matrícula" (Ctrl+B) / "Buscar Siguiente" over the active
  // sheet's archived refuellings (title "Histórico"); "Buscar" / "Buscar
  // Siguiente" of the machines' pop-up over the listed archived machines
  // ("Histórico de Equipos"). The next search waits for a first one.
  void Buscar();
  void BuscarSiguiente();
  void BuscarEquipo();
  void BuscarSiguienteEquipo();
  // The column choosers: the active sheet's grid, the archived machines.
  void OcultarColumnas();
  app::lists::TColumnasLinea* Columnas(int pagina) const { return columnas_[static_cast<std::size_t>(pagina)]; }
  app::lists::TColumnasLinea* ColumnasEqui() const { return columnas_equi_; }
  // The file the export writes (tests; unset: the save dialog).
  std::function<QString()> ElegirArchivoExcel;

 protected:
  void FormShow() override;
  void resizeEvent(QResizeEvent* evento) override;

 private:
  void Pintar();
  void PintarCombus();
  void BuscarEnCombus(bool repetir);
  void BuscarEnEquipos(bool repetir);

  calc::CalcContext ctx_;
  TPaginaHistoCombusEqui pagina_;
  QString ini_;                    // its sizes are kept beside the page's settings
  QSplitter* division_ = nullptr;  // the archived machines | the refuellings
  bool tamano_leido_ = false;      // sizes are saved once the saved ones are shown
  std::uint8_t pantalla_anterior_ = 0;
  QTableWidget* grid_equi_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  std::array<QTableWidget*, 3> grids_{};
  std::array<app::lists::TColumnasLinea*, 3> columnas_{};
  app::lists::TColumnasLinea* columnas_equi_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool buscado_combus_ = false, buscado_equipo_ = false;
  std::array<QLabel*, 4> totales_{};
  QLabel *num_equipos_ = nullptr, *num_combus_ = nullptr;
  std::vector<TFilaCombusEqui> filas_;
  int actual_ = 0;
  bool cambiado_ = false;
  bool pintando_ = false;
};

}  // namespace equipfuel
