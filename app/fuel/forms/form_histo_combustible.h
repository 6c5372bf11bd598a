// TFormHistoCombustible, "Histórico de Combustible": the archived vehicles
// and, for the one selected, its archived refuellings on one tab per fuel
// line (the live page's columns and consumption figures, read-only).
// Rows are deleted (the current one, the vehicle's, or every archived
// vehicle's, each action one transaction) or returned to the live fuel log
// (the vehicle's rows; they get new codes and their issue rows follow). The
// archived vehicle itself may be deleted with all its history.
#pragma once

#include <QString>
#include <array>
#include <memory>

#include "app/fuel/lista_combus_vehi.h"
#include "app/lists/estado_pagina.h"
#include "common/form_base.h"

class QTabWidget;
class QTableWidget;

namespace fuel {

class TFormHistoCombustible : public common::tFormBase {
  Q_OBJECT

 public:
  TFormHistoCombustible(const calc::CalcContext& ctx, QString ini, QWidget* owner = nullptr);
  ~TFormHistoCombustible() override;

  TPaginaCombustible& Pagina() { return *pagina_; }
  QTableWidget* GridMatri() const { return matriculas_; }
  QTabWidget* Pestanas() const { return pestanas_; }
  QTableWidget* Grid(int linea) const { return grids_[static_cast<std::size_t>(linea - 1)]; }
  // True after a return or a delete (the live page refreshes).
  bool Cambiado() const { return cambiado_; }

  void EliminarRegistro();
  void EliminarMatricula();
  void EliminarTodos();
  // "Eliminar" of the vehicle list: the archived vehicle with all its
  // history.
  void EliminarHistoMatri();
  void Retornar();
  void Filtrar();
  void EliminarFiltro();
  void ExportarExcel();
  // "Imprimir": the fuel report filter over the history.
  void Imprimir();

 protected:
  void FormShow() override;

 private:
  void LlenarVehiculos();
  void Pintar();
  bool Confirmar(const QString& texto) const;

  calc::CalcContext ctx_;
  QString ini_;
  app::lists::TPageState estado_{"FormHistoCombustible"};
  std::unique_ptr<TPaginaCombustible> pagina_;
  QTableWidget* matriculas_ = nullptr;
  QTabWidget* pestanas_ = nullptr;
  std::array<QTableWidget*, 3> grids_{};
  std::vector<int> vehiculos_;
  bool pintando_ = false;
  bool cambiado_ = false;
};

}  // namespace fuel
