// The machines' register page (TFormEquipos, tab "TsEqui25", page code 25):
// the machines the saved filter selects in the chosen order, with the
// current machine's technical data, fuels, intervals and notes below.
//
// Config.ini, section "EquiposVehi": the filter (filtro_equipos.h), the
// lower panel's height (PnlBdAux, kept between 200 and 300), the lower tab
// shown (PcActual), the order (IndiceEquipo) and the list report's order
// (OrdenIndiceEmpre). The page reads them every time it is shown; a
// missing EstadoEqui lists the machines in service.
//
// The page lists with its own query; actions that add, change or delete
// check the user's right first and otherwise show the missing-right message;
// editing or deleting on an empty list says the list is empty.
#pragma once

#include <QDate>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/calc/calc_context.h"
#include "app/calc/calc_datos.h"
#include "app/kit/busqueda_lista.h"
#include "app/kit/columnas_pagina.h"
#include "app/kit/orden_columnas.h"
#include "app/shell/estado_programa.h"

namespace equipos {

inline constexpr std::uint8_t kPaginaEquipos = 25;

// The lower tabs, in order.
const QStringList& PestanasEquipo();

struct TAjustesPaginaEquipos {
  int AlturaDetalle = 200;  // PnlBdAux, 200..300
  int Pestana = 0;          // PcActual
  QString Indice;           // IndiceEquipo ("": primary order)
  QString IndiceInforme;    // OrdenIndiceEmpre
};
TAjustesPaginaEquipos LeerAjustesPaginaEquipos(const QString& ini);

// The index names a click on a column title of GridEquipos sets: the list's
// and the list report's (with or without the company option); false when
// the column does not sort.
bool IndicesDeColumna(const QString& campo, bool con_empresa, QString& indice, QString& indice_informe);
// The "Order By" text of an index name of Equipos1.
std::string OrdenEquipos(const QString& indice);
// The orders of Equipos1 the page lists by (those a title of GridEquipos
// gives and "Orden_Horas", which may be saved).
std::span<const kit::TOrdenColumna> OrdenesEquipos();
// The column chooser's request of GridEquipos (its own page under 25).
const kit::TPeticionColumnas& PeticionColumnasEquipos();

struct TFilaEquipo {
  int Codigo = 0;
  QString Empresa, MatriVehi, Matricula, CodEquipo, Tipo, Marca, Modelo, Localizacion, Estado;
  QDate FechaAlta;
  double Horas = 0;
};
// The columns of GridEquipos (field, title) in design order.
struct TColumnaEquipos {
  const char* campo;
  const char* titulo;
};
const std::vector<TColumnaEquipos>& ColumnasEquipos();
// A row's text of column `columna` (Spanish numbers and dates).
QString TextoColumna(const TFilaEquipo& f, int columna);

struct TCombustibleFila {
  int Codigo = 0, Orden = 0;
  QString Combustible, Propio;
  // The machine's type and registration as the row holds them.
  QString Equipo, Matricula;
};
struct TIntervaloFila {
  int Codigo = 0, Tarea = 0;
  QString STarea;
  int Meses = 0, Dias = 0, Horas = 0;
  QString Notas;
};
std::vector<TCombustibleFila> CombustiblesDeEquipo(const calc::CalcContext& ctx, int equipo);
std::vector<TIntervaloFila> IntervalosDeEquipo(const calc::CalcContext& ctx, int equipo);

class TPaginaEquipos {
 public:
  // `horas_ordenan`: the hours title sorts (the maintenance and breakdowns
  // pages; the register's does not).
  TPaginaEquipos(const calc::CalcContext& ctx, QString ini, bool horas_ordenan = false);

  // Showing the page: settings and filter read again, the list rebuilt.
  void Mostrar();
  // The list again, on the machine `actual` when listed (0: the current).
  void Refrescar(int actual = 0);
  const std::vector<TFilaEquipo>& Filas() const { return filas_; }
  // The list's query (the rows in the list's order, CODIGO first), for the
  // search; opened by the caller.
  std::unique_ptr<calc::TConsulta> ConsultaLista() const;
  const TAjustesPaginaEquipos& Ajustes() const { return ajustes_; }
  const QString& Ini() const { return ini_; }
  void ElegirEquipo(int codigo);
  int Equipo() const { return equipo_; }
  int FilaActual() const;

  // The current machine's details.
  const std::vector<TCombustibleFila>& Combustibles() const { return combustibles_; }
  const std::vector<TIntervaloFila>& Intervalos() const { return intervalos_; }
  const QString& DatosTecnicos() const { return datos_tec_; }
  const QString& Notas() const { return notas_; }

  bool FiltroAplicado() const;
  // "DOBLE CLICK para Editar Registro" and the filter applied.
  QString Pista() const;
  QString TextoNumRegistros() const { return QString::number(filas_.size()); }

  // After the filter dialog was accepted (it saved the criteria).
  void TrasFiltrar(const app::shell::TFiltroEquipos& f);
  void EliminarFiltro();
  // A click on a column title; true when the order changed. Both index
  // names are saved in every case.
  bool ClickTitulo(const QString& campo);
  // Of GridEquipos' columns (their fields) the one whose title shows
  // regular (-1: every title bold).
  int TituloNormal(const QStringList& campos) const { return orden_.TituloNormal(campos); }
  // "Buscar" (repetir false) and "Buscar Siguiente" over the machines
  // listed, through the search dialog `dialogo`; true when found.
  bool Buscar(bool repetir, const kit::TBusquedaLista::TDialogo& dialogo);
  bool SiguienteHabilitado() const {
    return busqueda_.SiguienteHabilitado(static_cast<long long>(filas_.size()));
  }
  void CambiarPestana(int pestana);
  void MoverSeparador(int altura);

  // The checks before each action (the message shown when refused).
  bool PuedeAnadir() const;
  bool PuedeEditar() const;
  bool PuedeEliminar() const;
  bool PuedeIntervalos() const;

 private:
  void Detalle();
  bool ConDerecho(bool derecho) const;
  bool NoVacia(const char* accion) const;

  const calc::CalcContext& ctx_;
  QString ini_;
  bool horas_ordenan_ = false;
  TAjustesPaginaEquipos ajustes_;
  kit::TOrdenColumnas orden_;
  kit::TBusquedaLista busqueda_{QStringLiteral("Equipos")};
  std::vector<TFilaEquipo> filas_;
  int equipo_ = 0;
  std::vector<TCombustibleFila> combustibles_;
  std::vector<TIntervaloFila> intervalos_;
  QString datos_tec_, notas_;
};

}  // namespace equipos
