// TFormEquipos, the machines' register (tab "TsEqui25" of the equipment
// page): the toolbar, the machines' grid and below it the current
// machine's technical data, fuels, intervals and notes, over
// equipos::TPaginaEquipos. Add, edit and delete open the machine editor;
// "Filtro" the filter dialog; "Intervalos de Mantenimiento" the current
// machine's intervals; "Imprimir" the list report's dialog.
#pragma once

#include <functional>
#include <memory>

#include "app/equipment/pagina_equipos.h"
#include "common/form_base.h"

class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTableWidget;
class QTabWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
}

namespace equipos {

class TFormEquipos : public common::tFormBase {
  Q_OBJECT

 public:
  TFormEquipos(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormEquipos() override;

  TPaginaEquipos& Pagina() { return pagina_; }
  QTableWidget* GridEquipos = nullptr;
  kit::TColumnasAlmacen* Columnas() const { return columnas_; }

  void Anadir();
  void Editar();
  void Eliminar();
  void Buscar();
  void BuscarSiguiente();
  void Imprimir();
  void Filtro();
  void EliminarFiltro();
  void Intervalos();
  void OcultarColumnas();

  // The main window's equipment notices, after an edit.
  std::function<void()> RefrescarAvisos;

 protected:
  void FormShow() override;

 private:
  void Pintar();
  void PintarDetalle();
  void BuscarEquipo(bool repetir);
  // Every title of GridEquipos bold but the sorting column's.
  void TitulosOrden();

  calc::CalcContext ctx_;
  QString ini_;
  TPaginaEquipos pagina_;
  QLabel* num_ = nullptr;
  QSplitter* division_ = nullptr;
  QTabWidget* detalle_ = nullptr;
  QPlainTextEdit *datos_tec_ = nullptr, *notas_ = nullptr;
  QTableWidget *combus_ = nullptr, *intervalos_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool pintando_ = false;
};

}  // namespace equipos
