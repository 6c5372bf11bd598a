// TFormHistoControles, "Histórico de Controles": the controls history page
// (page code 31 while open) bound to its page controller: the archived
// vehicles on the left, the selected one's history controls on the right
// with the current row's amounts and observations; its filter, deletions,
// notes (TFormHistoNotasControles), scanned documents, print and export.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/controls/pagina_histo_controles.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"
#include "platform/report/prepared_report.h"

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace common {
class TFormBuscarTexto;
}
namespace kit {
class TColumnasAlmacen;
}

namespace controles {

// "Histórico de Notas Controles": the history notes of one vehicle and
// control type, with their text below; "Eliminar" deletes the current one.
class TFormHistoNotasControles : public common::tFormBase {
  Q_OBJECT
 public:
  TFormHistoNotasControles(const calc::CalcContext& ctx, int vehiculo, int tipo, QWidget* owner = nullptr);
  QTableWidget* Grid() const { return grid_; }
  void Eliminar();
  void Cerrar() { reject(); }

 private:
  void Pintar();

  calc::CalcContext ctx_;
  int vehiculo_, tipo_;
  std::vector<TNotaHistoControl> notas_;
  QTableWidget* grid_ = nullptr;
  QPlainTextEdit* texto_ = nullptr;
  QLabel* num_reg_ = nullptr;
};

class TFormHistoControles : public common::tFormBase {
  Q_OBJECT
 public:
  using TMostrar = std::function<void(const platform::report::PreparedReport&)>;
  TFormHistoControles(const calc::CalcContext& ctx, QString rutaIni, QWidget* owner = nullptr, TMostrar mostrar = {});
  ~TFormHistoControles() override;

  TPaginaHistoControles& Pagina() { return pagina_; }
  app::lists::TPageState& Estado() { return estado_; }
  QTableWidget* GridHistoMatri() const { return vehiculos_; }
  QTableWidget* GridHistoControles() const { return registros_; }

  void MenuEliminar();
  void EliminarUno();
  void EliminarMatriSele();
  void EliminarTodos();
  void Notas();
  void MenuImprimir();
  void Imprimir(bool soloUno);
  void Filtrar();
  void EliminarFiltro();
  void VerAnverso();
  void VerReverso();
  void PasaDatosExcel();
  void EliminarMatri();
  // "Ocultar / Visualizar Columnas" of the archived vehicles' grid.
  void OcultarColumnasMatri();
  // "Buscar" / "Repetir Busqueda" in the archived vehicles.
  void BuscarMatri();
  void RepetirBuscarMatri();

 protected:
  void FormShow() override;
  void hideEvent(QHideEvent* evento) override;

 private:
  void PintarVehiculos();
  void PintarRegistros();
  void PintarDetalle();
  // The filter dialog over `c`; false when cancelled.
  bool DialogoFiltro(TFiltroHistoControles& c);
  void Buscar(bool repetir);

  calc::CalcContext ctx_;
  TMostrar mostrar_;
  app::lists::TPageState estado_{"FormHistoControles"};
  TPaginaHistoControles pagina_;
  QTableWidget* vehiculos_ = nullptr;
  QTableWidget* registros_ = nullptr;
  QPlainTextEdit* observaciones_ = nullptr;
  std::vector<QLabel*> importes_;
  kit::TColumnasAlmacen* columnas_matri_ = nullptr;
  kit::TColumnasAlmacen* columnas_ = nullptr;
  std::unique_ptr<common::TFormBuscarTexto> buscar_;
  bool buscado_ = false;
};

}  // namespace controles
