/*
 * Fills the database with plain SQL before each test, so that an export reads known rows through
 * its real queries. The rows refer to each other by ID: the PID of a property names its entity
 * type, that of an enumeration value its list, and that of an object link its relation. Expected
 * texts in the tests are built from these values, so a change here has to be followed there.
 */
#pragma once
// A small entity model in a fresh account set: three ordinary tables with rows,
// the model's own tables, two enumeration lists and three relations.

#include "testsupport/AccountSetFixture.h"

class ExportModel : public NewAccountSet {
protected:
    void SetUp() override
    {
        NewAccountSet::SetUp();
        // Emptied so that rows already in the new account set do not mix with the model's; this
        // has to precede the inserts.
        for (const char* table :
             {"ENTITYTYPE", "ENTITYPROPERTY", "ENTITYRELATION", "OBJECTRELATION", "ENUMERATEMAIN", "ENUMERATEVALUE"})
            Run(std::string("delete from ") + table);
        // t1 to t3 are the ordinary tables; t4 to t10 are the seven names that IsDefaultTableName
        // knows.
        Run("insert into ENTITYTYPE (ID, PID, NAME, TABLENAME) values ('t1', '1', '房屋', 'FLAT'), "
            "('t2', '1', '备注', 'MEMO'), ('t3', '1', '车位', 'BAY'), ('t4', '1', '实体类型', 'ENTITYMNG'), "
            "('t5', '1', '操作', 'OPERATIONMAIN'), ('t6', '1', '属性', 'ENTITYPROPERTY'), "
            "('t7', '1', '实体关系', 'ENTITYRELATION'), ('t8', '1', '对象关系', 'OBJECTRELATION'), "
            "('t9', '1', '枚举', 'ENUMERATEMAIN'), ('t10', '1', '枚举值', 'ENUMERATEVALUE')");
        // The PIDs spread the cases: FLAT has an integer, an enumeration and a text field, BAY has
        // one text field, and MEMO (t2) has none. REMARK is a field of ENTITYRELATION that
        // tagRelationInfo has no member for.
        Run("insert into ENTITYPROPERTY values "
            "('p1', 't1', '层数', 'FLOORS', '整数', '', '0', '1', '80', '1'), "
            "('p2', 't1', '户型', 'KIND', '枚举', '房屋户型', '', '1', '80', '2'), "
            "('p3', 't1', '业主', 'OWNER', '文本', '', '', '1', '100', '3'), "
            "('p4', 't3', '位置', 'PLACE', '文本', '', '', '1', '80', '1'), "
            "('p5', 't4', '表名', 'TABLENAME', '文本', '', '', '0', '80', '1'), "
            "('p6', 't7', '实体1', 'ENTITY1', '文本', '', '', '1', '80', '1'), "
            "('p7', 't7', '类型', 'RELATIONTYPE', '文本', '', '', '1', '80', '2'), "
            "('p8', 't7', '说明', 'REMARK', '文本', '', '', '1', '80', '3'), "
            "('p9', 't8', '对象1', 'OBJECTID1', '文本', '', '', '1', '80', '1'), "
            "('p10', 't10', '次序', 'SEQUENCE', '整数', '', '', '1', '80', '1')");
        Run("create table FLAT (ID nvarchar(50), PID nvarchar(50), NAME nvarchar(50), FLOORS int, "
            "KIND nvarchar(50), OWNER nvarchar(50))");
        // The values try the edges: a quote to be doubled in SQL, a NULL integer, an empty text,
        // and characters that XML has to escape.
        Run("insert into FLAT values ('h1', '0', '一号楼', 18, '三房', 'O''Neil'), "
            "('h2', '0', '二号楼', NULL, '', '<A&B>')");
        Run("create table MEMO (ID nvarchar(50), PID nvarchar(50), NAME nvarchar(50))");
        Run("insert into MEMO values ('n1', 'h1', '备注一')");
        Run("create table BAY (ID nvarchar(50), PID nvarchar(50), NAME nvarchar(50), PLACE nvarchar(50))");
        Run("insert into BAY values ('c1', '0', '一号车位', '北')");
        Run("insert into OPERATIONMAIN (ID, PID, NAME) values ('op1', '0', '收费')");
        Run("insert into ENUMERATEMAIN (ID, PID, NAME) values ('e1', '0', '房屋户型'), ('e2', '0', '空枚举')");
        Run("insert into ENUMERATEVALUE (ID, PID, NAME, SEQUENCE) values ('v1', 'e1', '一房', 1), "
            "('v2', 'e1', '三房', 2)");
        // r3 names 仓库, which is no entity type here, so a lookup by entity name finds no table for
        // it.
        Run("insert into ENTITYRELATION values ('r1', '0', '房屋备注', '房屋', '备注', '主', '从', '一对多'), "
            "('r2', '0', '房屋车位', '房屋', '车位', '甲', '乙', '一对一'), "
            "('r3', '0', '房屋仓库', '房屋', '仓库', '甲', '乙', '一对一')");
        // o2 points to n2, which MEMO does not hold: links are picked by their relation's ID, not
        // by whether their ends exist.
        Run("insert into OBJECTRELATION values ('o1', 'r1', '链一', 'h1', 'n1'), ('o2', 'r1', '链二', 'h1', 'n2'), "
            "('o3', 'r1', '链三', 'h2', 'n1'), ('o4', 'r2', '链四', 'h1', 'c1')");
    }
};
