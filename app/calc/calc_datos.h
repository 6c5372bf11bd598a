// The calculations' own handles on the databases of a context: a query for
// one statement, a table component opened on one table, the unit of work
// (one transaction of the main database) and the conversions between the
// engine's forms (Windows-1252 text, day-number dates) and the program's.
#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/calc/calc_context.h"
#include "engine/sql/datasets/engine_database.h"
#include "engine/sql/datasets/engine_query.h"
#include "engine/sql/datasets/engine_table.h"

namespace calc {

enum class TBase { Principal, Local };

// The tables a routine wrote (names as the schema spells them); the shell
// refreshes the components that browse them.
using TTablasEscritas = std::set<std::string>;

// ---- Texts and dates ------------------------------------------------------------
std::string Ansi(std::string_view utf8);
std::string Ansi(const QString& texto);
QString Texto(const engine::TField& campo);
// A date field's day; a null QDate when the field is empty or not above 0.
QDate Fecha(const engine::TField& campo);
// The engine's day zero: a date field holds the days since it.
inline const QDate kDiaCero(1899, 12, 30);
// The engine's form of a day (days since 30 December 1899).
double DiaMotor(const QDate& fecha);
QDate DiaDeMotor(double valor);
// A field's number, 0 when it is empty.
double Numero(const engine::TField& campo);
int Entero(const engine::TField& campo);

// ---- Queries --------------------------------------------------------------------
// One statement on the main or the local database, freed with the object.
class TConsulta {
 public:
  TConsulta(const CalcContext& ctx, TBase base, std::initializer_list<std::string_view> lineas = {});
  TConsulta(const TConsulta&) = delete;
  TConsulta& operator=(const TConsulta&) = delete;

  TConsulta& Linea(std::string_view linea);
  engine::TEngineParam& Param(std::string_view nombre) { return q_.ParamByName(nombre); }
  // Runs a SELECT and stands on its first row.
  engine::TEngineQuery& Abrir();
  // Runs an INSERT, UPDATE or DELETE; the rows it touched.
  std::int64_t Ejecutar();
  engine::TEngineQuery& q() { return q_; }
  engine::TField& Campo(std::string_view nombre) const { return q_.FieldByName(nombre); }

 private:
  engine::TEngineQuery q_;
};

// One table of a database of the context, open until the object goes.
class TTabla {
 public:
  TTabla(const CalcContext& ctx, TBase base, std::string_view nombre);
  // Closed when `abrir` is false: its index and filter set before the open
  // travel with it.
  TTabla(const CalcContext& ctx, TBase base, std::string_view nombre, bool abrir);
  TTabla(const TTabla&) = delete;
  TTabla& operator=(const TTabla&) = delete;
  engine::TEngineTable& t() { return t_; }
  engine::TEngineTable* operator->() { return &t_; }
  engine::TField& Campo(std::string_view nombre) const { return t_.FieldByName(nombre); }

 private:
  engine::TEngineTable t_;
};

// The database component of the context's main (or local) database.
engine::TEngineDatabase& BaseDatos(const CalcContext& ctx, TBase base = TBase::Principal);

// One transaction of the main database: started here, rolled back on
// destruction unless Confirmar ran. A unit opened while another runs on the
// same database joins it (the outer one decides).
class TUnidadTrabajo {
 public:
  explicit TUnidadTrabajo(const CalcContext& ctx, TBase base = TBase::Principal);
  ~TUnidadTrabajo();
  TUnidadTrabajo(const TUnidadTrabajo&) = delete;
  TUnidadTrabajo& operator=(const TUnidadTrabajo&) = delete;
  void Confirmar();

 private:
  engine::TEngineDatabase* base_;
  bool propia_ = false;
  bool terminada_ = false;
};

// Copies every field of `origen` that `destino` has by the same name (a
// text cut to the target's size), skipping `excepto` (names, any case).
void CopiarCamposIguales(const engine::TDataSet& origen, engine::TDataSet& destino,
                         std::initializer_list<std::string_view> excepto = {});

// The walk of CopiarCamposIguales: each data field of `origen` but
// `excepto` whose name `destino` has as a data field that is not an
// auto-increment one, handed to `copiar(objetivo, campo)` in `origen`'s
// order.
void RecorrerCamposIguales(const engine::TDataSet& origen, engine::TDataSet& destino,
                           std::initializer_list<std::string_view> excepto,
                           const std::function<void(engine::TField& objetivo, const engine::TField& campo)>& copiar);

}  // namespace calc
